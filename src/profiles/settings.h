// The installation's settings file "Kestrovan.ini", beside the executable.
// One "Name=Value" a line, lines ending at LF, CR LF or a CR alone; blanks
// around name and value are trimmed; blank lines and lines starting with "#"
// or ";" are comments; names are matched without regard to case; unknown
// names are ignored; a UTF-8 byte-order mark at the start is skipped, a
// UTF-16 file (with its mark) is read as UTF-8; the last line of a name
// counts (the set-up check names the earlier ones); a value in double quotes
// is taken without them (Explorer's "Copy as path" adds them).
//
//   HostKind=Quendar        one of EXEXML, Vornelk, Quendar, Maltheon, Tirvasc
//   RfcLibrary=sapnwrfc.dll SAP's RFC library (NetWeaver or classic), a
//                           file name or a path
//                           (relative: from the executable's folder); absent
//                           or empty: the built-in library
//   Timeout=55              seconds from the start after which a run ends with
//                           its own error document (1 to 900); absent or
//                           empty: no limit
//   Parallel=8              systems of a global run in their turn at once
//                           (1 to 32); absent or empty: 1
//   RetryRefusedLogon=yes   log on at every run, also with credentials SAP
//                           refused before; no, absent or empty: a refused
//                           logon is remembered beside the profile and not
//                           tried again with the same credentials
//   PrtgChannelExtras=1     host kind EXEXML only: PRTG's channel extras (the
//                           unit Count and limits on each channel; a global
//                           run's counts as channels and its failed systems
//                           named in its text); 1 or yes on; 0, no, absent or
//                           empty: the documents without them
//   Credentials=prtg-windows where the SAP user and password come from:
//                           profile (the profile's lines), prtg-windows or
//                           prtg-linux (PRTG's environment,
//                           profiles/prtg_credentials.h), in any letter
//                           case; absent or empty: profile
//
// Without the file every setting keeps its default.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/host_kind.h"
#include "profiles/prtg_credentials.h"

namespace kestrovan {

inline constexpr std::string_view kSettingsFileName = "Kestrovan.ini";

// A settings file beyond this size is refused (Error 1045) without being
// read: no real one comes near it.
inline constexpr std::size_t kSettingsFileLimit = 1024 * 1024;

inline constexpr unsigned kMaxTimeoutSeconds = 900;  // PRTG's own longest timeout
inline constexpr unsigned kMaxParallel = 32;

// Every setting; kSettingNames holds their names in this order. A line with
// another name is ignored.
enum class Setting {
  kHostKind,
  kRfcLibrary,
  kTimeout,
  kParallel,
  kRetryRefusedLogon,
  kPrtgChannelExtras,
  kCredentials
};
inline constexpr std::string_view kSettingNames[] = {
    "HostKind",          "RfcLibrary",        "Timeout",    "Parallel",
    "RetryRefusedLogon", "PrtgChannelExtras", "Credentials"};

inline constexpr std::string_view setting_name(Setting setting) {
  return kSettingNames[static_cast<std::size_t>(setting)];
}

struct Settings {
  HostKind host = HostKind::kExexml;
  std::string rfc_library;       // empty: the built-in library
  unsigned timeout_seconds = 0;  // 0: no limit
  unsigned parallel = 1;
  bool retry_refused_logon = false;
  bool prtg_channel_extras = false;
  CredentialSource credentials = CredentialSource::kProfile;
};

// The settings the text gives; the error message for a value that is not
// allowed (then `settings` keeps its defaults).
Failure parse_settings(std::string_view text, Settings& settings);

// The settings file beside `executable_path` (the whole path of the program).
std::string settings_path(const std::string& executable_path);

// Reads the settings file beside the running executable; Error 1045 for a
// file beyond kSettingsFileLimit.
Failure read_settings(Settings& settings);

}  // namespace kestrovan
