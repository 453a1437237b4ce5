// The refusal memory, which keeps the sensor from locking the SAP user.
//
// SAP locks a user after a few failed logons in a row, and the sensor is
// started at every scan: a password changed in SAP but not in the profile
// would lock the monitoring user within minutes. So after a logon that SAP
// refused for its credentials (not one that failed in the network or the
// system), a small file beside the profile ("PRD.P00" -> "PRD.P00.refused")
// records the logon target, when and why, and a salted, deliberately slow
// one-way digest of the password (PBKDF2-HMAC-SHA256). While the profile
// still holds the same credentials for the same target, a run does not log
// on; a changed password, user, client or target logs on at once, and a
// successful logon deletes the file. A file that is there but cannot be read
// stops the logon too: the sensor cannot tell whose refusal it records.
//
// The file, "Name=value" lines ("#" lines are remarks):
//   Refused=2026-05-04 18:40:12   local date and time of the refusal
//   Reason=...                    the RFC library's text
//   Destination=PRD
//   Target=host sapprd01, system number 0  (or "gateway G, service S", or
//                                 "file SapRfc.PRD" for a per-destination file)
//   Client=100
//   User=MONITOR
//   Salt=<hex>, Iterations=<n>, Digest=<hex>: the password's digest
// The digest covers the password alone. The profile's stored form of the
// password can be turned back anyway, so the file makes the password no
// easier to recover than the profile does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/run_options.h"
#include "profiles/connection_parameters.h"
#include "rfc/sap_session.h"

namespace kestrovan {

inline constexpr std::string_view kRefusalFileSuffix = ".refused";
// About 40 ms for one digest on a probe of today; the count is stored in
// each file, so that a later release may raise it.
inline constexpr std::uint32_t kRefusalDigestIterations = 60000;
// A count beyond this makes the file unreadable rather than the run endless.
inline constexpr std::uint32_t kMaxRefusalDigestIterations = 100 * kRefusalDigestIterations;
inline constexpr std::size_t kRefusalSaltSize = 16;
inline constexpr std::size_t kMaxRefusalSaltSize = 64;
inline constexpr std::size_t kRefusalDigestSize = 32;
inline constexpr std::size_t kRefusalFileLimit = 8192;

// What a logon goes to and with whom, each field on one line.
struct LogonTarget {
  std::string destination, target, client, user;
  bool operator==(const LogonTarget&) const = default;
};

// The target log_on would log on to now (the per-destination file
// when the working directory holds one, else gateway or host and system
// number after the ",HOST=" and ",NO=" options).
LogonTarget logon_target(const ConnectionParameters& parameters, const RunOptions& options);

struct RefusalRecord {
  LogonTarget target;
  std::string refused_at;  // "YYYY-MM-DD HH:MM:SS", local time
  std::string reason;      // the library's text
  std::string salt;        // bytes
  std::uint32_t iterations = 0;
  std::string digest;  // bytes
};

// The refusal file of the profile at `profile_path`.
std::string refusal_file_path(const std::string& profile_path);

// The record of a refusal of `password` for `target`. A password that shows
// in the library's text is blotted out there.
RefusalRecord make_refusal_record(const LogonTarget& target, std::string_view password,
                                  std::string_view reason, std::string refused_at, std::string salt,
                                  std::uint32_t iterations);

std::string format_refusal_file(const RefusalRecord& record);

// The record a file's text holds; nothing when a field is missing or bad.
std::optional<RefusalRecord> parse_refusal_file(std::string_view text);

// Whether `record` is a refusal of `password` for `target`.
bool same_credentials(const RefusalRecord& record, const LogonTarget& target,
                      std::string_view password);

enum class Remembered {
  kNothing,     // no file
  kOtherLogon,  // a refusal of other credentials or another target
  kThisLogon,   // a refusal of these very credentials for this target
  kUnreadable,  // something is there that cannot be read as a record
};

struct RefusalLookup {
  Remembered what = Remembered::kNothing;
  RefusalRecord record;  // for kOtherLogon and kThisLogon
};

// Reads the refusal file `file`; writes nothing.
RefusalLookup look_up_refusal(const std::string& file, const LogonTarget& target,
                              std::string_view password);

// The message of a run that does not log on (kThisLogon, kUnreadable).
std::string refusal_stop_message(const RefusalLookup& lookup, const std::string& file);

// Writes the file for a refusal that just happened; false when it cannot be
// written (a read-only profile folder), which changes nothing else.
bool remember_refusal(const std::string& file, const LogonTarget& target, std::string_view password,
                      std::string_view reason);

// The memory around one logon, on the thread that logs on:
//
//   RefusalGuard guard(enabled, profile_path, parameters, options);
//   if (Failure stop = guard.stop_before_logon()) ... no logon
//   session = log_on(...);
//   guard.after_logon(*session);
//
// Disabled (RetryRefusedLogon=yes), it neither reads nor writes anything.
class RefusalGuard {
 public:
  RefusalGuard(bool enabled, const std::string& profile_path,
               const ConnectionParameters& parameters, const RunOptions& options);

  // The message when this logon must not happen; otherwise starts watching
  // the logon that follows.
  Failure stop_before_logon();
  // A refusal of the credentials is remembered, a success forgets an older
  // refusal of other credentials; any other failure changes nothing.
  void after_logon(const SapSession& session);

 private:
  bool enabled_;
  std::string file_;
  LogonTarget target_;
  std::string password_;
  RefusalLookup lookup_;
  bool watching_ = false;
};

}  // namespace kestrovan
