// Logon to the SAP system the connection parameters describe, for every RFC
// API: what the session is handed to log on with.
//
// Normally logon options: user padded to 12 and password to 10 characters,
// mode "R/2" selecting the gateway and any other mode host and system number.
// When the working directory holds "SapRfc." + destination, that file is
// copied byte for byte to "SapRfc.ini" and the logon goes through a connect
// string. The copy is a new file renamed over "SapRfc.ini" (nothing standing
// at that name is written through), and from the copy until the session's
// logon has returned the sensor holds the lock file "SapRfc.lck", so that
// sensors sharing the working directory, like the turns of one run, log on
// one at a time. A library that reads the per-destination file itself
// (RfcLibrary::destination_file_use) is handed its content instead: no
// SapRfc.ini, no lock, no connect string.
//
// ",HOST=name" and ",NO=nn" in the options override the host name and the
// system number (value up to the next blank or comma; empty: no host, 0).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/run_options.h"
#include "profiles/connection_parameters.h"
#include "rfc/logon_texts.h"
#include "rfc/sap_session.h"

namespace kestrovan {

inline constexpr std::size_t kUserPadding = 12;
inline constexpr std::size_t kPasswordPadding = 10;
inline constexpr std::string_view kSapRfcIni = "SapRfc.ini";
inline constexpr std::string_view kSapRfcLock = "SapRfc.lck";
// How long a logon waits for another sensor's logon through SapRfc.ini
// before its run ends (the time limit may end it earlier).
inline constexpr unsigned kSapRfcLockWaitSeconds = 30;

LogonTexts make_logon_texts(const ConnectionParameters& parameters, const RunOptions& options);

// "SapRfc." + destination, or empty when the destination is no plain file
// name (holds a folder separator, a colon or ".."), so that a profile cannot
// make the sensor copy a file from elsewhere, and when the name would be a
// file the sensor writes itself, SapRfc.ini or SapRfc.lck ("ini" or "lck" in
// any letter case, also with trailing dots or blanks, which Windows drops
// from file names).
std::string per_destination_ini_name(std::string_view destination);

// How a logon through the per-destination file is announced as progress
// ("* SapRfc.Ini.......: BIN<" and a line end); null: not at all, so that
// standard output carries nothing but the document.
using Announce = std::function<void(const std::string& text)>;

// Where a logon of these parameters goes now: through the per-destination
// file when the working directory holds one (`ini` its name), else with the
// logon texts.
struct LogonPlan {
  std::string ini;
  LogonTexts texts;
};
LogonPlan plan_logon(const ConnectionParameters& parameters, const RunOptions& options);

// Logs on through a new session of `library`; the session is not open when
// no connection was made. Logons
// through per-destination files take turns, since they share SapRfc.ini.
// `before_logon` is set, and no logon tried, when the logon through the
// per-destination file cannot be made safely: a profile value the connect
// string cannot carry (see connect_string.h), SapRfc.ini not written, the
// lock file unusable or held by another sensor past the wait's bound.
// `profile_name` names the profile in those messages.
std::unique_ptr<SapSession> log_on(RfcLibrary& library, const ConnectionParameters& parameters,
                                   const RunOptions& options, const Announce& announce,
                                   const std::string& profile_name, Failure& before_logon);

// Test seam: how long log_on waits for the lock file.
void set_sap_rfc_lock_wait(std::chrono::milliseconds wait);

}  // namespace kestrovan
