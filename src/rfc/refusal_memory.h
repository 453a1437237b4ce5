// The refusal memory, which keeps the sensor from locking the SAP user.
//
// SAP locks a user after a few failed logons in a row, and the sensor is
// started at every scan: a password changed in SAP but not in the profile
// would lock the monitoring user within minutes. So after a logon that SAP
// refused for its credentials (not one that failed in the network or the
// system), a record beside the profile (profiles/refusal_record.h) keeps the
// logon plan's target, when and why, and a digest of the password: one
// record for each user of the profile. While the plan has the same
// credentials for the same target, a run does not log on; a changed
// password, user, client or target logs on at once, and a successful logon
// deletes its user's record (the file with the last one). A refusal replaces
// its user's record and leaves the others. A file that is there but cannot
// be read stops the logon too: the sensor cannot tell whose refusal it
// records.
//
// The digest covers the password alone, the profile's or PRTG's
// (profiles/prtg_credentials.h). The profile's stored form of the password
// can be turned back anyway, so the record makes the password no easier to
// recover than the profile does. A plan that fails before its logon
// (LogonPlan::failure) is no logon: the memory leaves it alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "common/wait_budget.h"
#include "profiles/refusal_record.h"
#include "rfc/logon_plan.h"
#include "rfc/sap_session.h"

namespace kestrovan {

// The record of a refusal of `password` for `target`. A library text that
// holds the password is withheld (common/secret_text.h); the text is cut to
// kRefusalReasonLimit.
RefusalRecord make_refusal_record(const LogonTarget& target, std::string_view password,
                                  std::string_view reason, std::string refused_at, std::string salt,
                                  std::uint32_t iterations);

// Whether `record` is a refusal of `password` for `target`.
bool same_credentials(const RefusalRecord& record, const LogonTarget& target,
                      std::string_view password);

enum class Remembered {
  kNothing,     // no file
  kOtherUsers,  // refusals of other users only
  kOtherLogon,  // a refusal of this user with other credentials or for another target
  kThisLogon,   // a refusal of these very credentials for this target
  kUnreadable,  // something is there that cannot be read as records
};

struct RefusalLookup {
  Remembered what = Remembered::kNothing;
  RefusalRecord record;                // this user's, for kOtherLogon and kThisLogon
  std::vector<RefusalRecord> records;  // every record of the file
};

// Reads the refusal file `file`; writes nothing. Only the record of the
// target's user is compared with the password.
RefusalLookup look_up_refusal(const std::string& file, const LogonTarget& target,
                              std::string_view password);

// What a run that does not log on again is told to do: the default for a
// profile's credentials, kCorrectInPrtg for PRTG's.
inline constexpr std::string_view kCorrectTheProfile = "correct the profile";
inline constexpr std::string_view kCorrectInPrtg = "correct the password in PRTG";

// The message of a run that does not log on (kThisLogon, kUnreadable); a
// reason that holds `password` is withheld.
std::string refusal_stop_message(const RefusalLookup& lookup, const std::string& file,
                                 std::string_view password = {},
                                 std::string_view remedy = kCorrectTheProfile);

// The remedy of refusal_stop_message for the credentials of `plan`.
std::string_view refusal_remedy(const LogonPlan& plan);

// Writes `records` (at least one) to `file`, the record of a refusal that
// just happened among them. The note for the document when it cannot be
// written (a profile folder the sensor may not write): " - the refusal could
// not be recorded in FOLDER (why): the next run logs on again, and SAP may
// lock the user".
Failure remember_refusal(const std::string& file, const std::vector<RefusalRecord>& records);

// The lock file that sensor processes take around "is there a refusal? log
// on; record it" for one profile: beside its record, the sensor's own
// account only (platform/file_lock.h).
inline constexpr std::string_view kRefusalLockSuffix = ".refused.lck";

std::string refusal_lock_path(const std::string& profile_path);

// What a run would meet at the refusal lock `lock_file`, told without taking
// or creating it (for --check): Error 1084 for a lock file of another
// account or one that cannot be used; nothing when a run could take it.
Failure refusal_lock_fault(const std::string& lock_file);

// Why no refusal record could be written beside the profile at
// `profile_path` (its folder may not be written); empty when one could.
std::string refusal_folder_fault(const std::string& profile_path);

// The memory around the logon of one plan, on the thread that logs on:
//
//   RefusalGuard guard(enabled, profile_path, plan, waits);
//   if (Failure stop = guard.stop_before_logon()) ... no logon
//   session->log_on(plan, waits);
//   if (Failure note = guard.after_logon(*session)) ... the document says so
//
// From stop_before_logon() to after_logon() (or the guard's end) it holds
// the logon's turn in this process (rfc/logon_turns.h) and the profile's
// lock file, so that no
// other turn or sensor process logs on with the same credentials before
// this one's refusal is recorded; both waits draw on the run's `waits`. The
// record is written whole before an ending of the process may cut it
// (platform/file_write_hold.h). The plan must outlive the guard. Disabled
// (RetryRefusedLogon=yes), or for a plan that fails before its logon, it
// neither waits, reads nor writes anything.
class RefusalGuard {
 public:
  RefusalGuard(bool enabled, const std::string& profile_path, const LogonPlan& plan,
               WaitBudget& waits);
  ~RefusalGuard();
  RefusalGuard(const RefusalGuard&) = delete;
  RefusalGuard& operator=(const RefusalGuard&) = delete;

  // The message when this logon must not happen: a refusal of these
  // credentials for this target, recorded or met earlier in this process
  // (Error 1080), a record that cannot be read (Error 1081), another logon
  // holding the turn or the lock past the run's wait (Error 1083), a lock
  // file that cannot be used (Error 1084). Otherwise starts watching the
  // logon that follows.
  Failure stop_before_logon();
  // A refusal of the credentials is remembered in place of its user's
  // record, a success forgets its user's older refusal of other
  // credentials; any other failure changes nothing. The note, when a refusal
  // could not be recorded: a later run will log on again.
  Failure after_logon(const SapSession& session);

 private:
  struct Held;
  bool enabled_;
  std::string profile_path_;
  std::string file_;
  const LogonPlan& plan_;
  LogonTarget target_;
  WaitBudget& waits_;
  RefusalLookup lookup_;
  std::unique_ptr<Held> held_;  // the turn and the lock, while watching
  bool watching_ = false;
};

}  // namespace kestrovan
