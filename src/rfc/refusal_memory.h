// The refusal memory, which keeps the sensor from locking the SAP user.
//
// SAP locks a user after a few failed logons in a row, and the sensor is
// started at every scan: a password changed in SAP but not in the profile
// would lock the monitoring user within minutes. So after a logon that SAP
// refused for its credentials (not one that failed in the network or the
// system), a record beside the profile (profiles/refusal_record.h) keeps the
// logon plan's target, when and why, and a digest of the password. While the
// plan has the same credentials for the same target, a run does not log on;
// a changed password, user, client or target logs on at once, and a
// successful logon deletes the record. A file that is there but cannot be
// read stops the logon too: the sensor cannot tell whose refusal it records.
//
// The digest covers the password alone. The profile's stored form of the
// password can be turned back anyway, so the record makes the password no
// easier to recover than the profile does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "profiles/refusal_record.h"
#include "rfc/logon_plan.h"
#include "rfc/sap_session.h"

namespace kestrovan {

// The record of a refusal of `password` for `target`. A password that shows
// in the library's text is blotted out there.
RefusalRecord make_refusal_record(const LogonTarget& target, std::string_view password,
                                  std::string_view reason, std::string refused_at, std::string salt,
                                  std::uint32_t iterations);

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

// The memory around the logon of one plan, on the thread that logs on:
//
//   RefusalGuard guard(enabled, profile_path, plan);
//   if (Failure stop = guard.stop_before_logon()) ... no logon
//   session->log_on(plan);
//   guard.after_logon(*session);
//
// The plan must outlive the guard. Disabled (RetryRefusedLogon=yes), it
// neither reads nor writes anything.
class RefusalGuard {
 public:
  RefusalGuard(bool enabled, const std::string& profile_path, const LogonPlan& plan);

  // The message when this logon must not happen; otherwise starts watching
  // the logon that follows.
  Failure stop_before_logon();
  // A refusal of the credentials is remembered, a success forgets an older
  // refusal of other credentials; any other failure changes nothing.
  void after_logon(const SapSession& session);

 private:
  bool enabled_;
  std::string file_;
  const LogonPlan& plan_;
  LogonTarget target_;
  RefusalLookup lookup_;
  bool watching_ = false;
};

}  // namespace kestrovan
