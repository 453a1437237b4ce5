/*
 * Runs the check of one SAP system in a fixed order. log_on asks logon_stop whether the plan and
 * the library's review allow a logon, then logs on and tells the refusal guard the outcome.
 * check_system then reads the system information, requires a DB4 database and checks the
 * dictionary. The first step that stops fills SystemCheck's stop and message, plus a hint where
 * the session has one, and returns at once. read_system_profile reads and validates a profile on
 * its own.
 */
#include "run/system_check.h"

#include <cstdio>

#include "platform/platform.h"
#include "profiles/location.h"
#include "profiles/profile_reader.h"

namespace kestrovan {

namespace {

// The steps up to the logon. False, with `check` saying why, when no logon
// is tried or it failed.
bool log_on(RfcLibrary& library, const LogonPlan& plan, const Announce& announce,
            RefusalGuard& refusals, WaitBudget& waits, SystemCheck& check) {
  // Sets all three fields and returns false, so that every stop in log_on is a single return.
  auto stop = [&check](CheckStop where, std::string message, std::string hint = {}) {
    check.stop = where;
    check.message = std::move(message);
    check.hint = std::move(hint);
    return false;
  };
  const std::optional<LogonStop> before = logon_stop(plan, library.review(plan));
  // A logon through the per-destination file is announced once it is as
  // good as tried: also when the library then refuses to make it.
  if (plan.route == LogonRoute::kDestinationFile && announce &&
      (!before || before->stop == CheckStop::kLogon)) {
    // Also announced when the review refuses the logon (kLogon), but not when it stops before the
    // logon (kBeforeLogon).
    announce("* SapRfc.Ini.......: " + plan.destination + "<\n");
  }
  if (before) return stop(before->stop, before->message, before->hint);
  SapSession& session = *check.session;
  if (Failure before_logon = session.log_on(plan, waits))
    return stop(CheckStop::kBeforeLogon, *before_logon);
  const Failure unrecorded = refusals.after_logon(session);
  // The reason (wrong password, host not reached) is in the failure hint.
  if (!session.is_open()) {
    // after_logon yields a message only when a refusal could not be recorded; that message is
    // appended to the hint.
    check.refusal_unrecorded = unrecorded.has_value();
    return stop(CheckStop::kLogon, logon_failed_message(plan.destination),
                session.failure_hint() + unrecorded.value_or(""));
  }
  return true;
}

}  // namespace

SystemProfile read_system_profile(const std::string& path, const std::string& name,
                                  std::size_t line_limit, bool credentials_in_profile) {
  SystemProfile profile;
  std::FILE* file = platform::open_for_reading(path);
  if (!file) {
    profile.state = SystemProfile::State::kMissing;
    profile.message = profile_missing_message(name);
    return profile;
  }
  std::optional<ProfileFault> fault = read_profile(file, name, line_limit, profile.parameters);
  if (!credentials_in_profile) {
    // True when the Password line failed to read or held a value. For example, a bad stored form
    // with credentials from PRTG sets this and leaves no fault.
    profile.unused_password = (fault && !fault->too_large) || !profile.parameters.password.empty();
    profile.parameters.password.clear();
    // Every line was read: only a file beyond its limit stays a fault.
    if (fault && !fault->too_large) fault.reset();
  }
  if (fault) {
    // A fault that remains here is either a file over its limit or, with credentials in the
    // profile, a bad password.
    profile.state =
        fault->too_large ? SystemProfile::State::kTooLarge : SystemProfile::State::kBadPassword;
    profile.message = fault->message;
  } else if (Failure incomplete = check_profile(profile.parameters, name, credentials_in_profile)) {
    profile.state = SystemProfile::State::kIncomplete;
    profile.message = *incomplete;
  }
  return profile;
}

std::string logon_failed_message(const std::string& destination) {
  return "Error 1011: RFC-Open for " + destination + " failed !";
}

std::optional<LogonStop> logon_stop(const LogonPlan& plan, const PlanReview& review) {
  // The plan's own failure wins over the review's stop, and both win over a refusal.
  if (plan.failure) return LogonStop{CheckStop::kBeforeLogon, *plan.failure, {}};
  if (review.stop) return LogonStop{CheckStop::kBeforeLogon, *review.stop, {}};
  if (review.refusal) {
    return LogonStop{CheckStop::kLogon, logon_failed_message(plan.destination),
                     " - " + *review.refusal};
  }
  return std::nullopt;
}

bool is_db4(const SystemInformation& information) {
  // Compares at most the first three characters: "DB400" passes, while "DB2", "ORA" and an empty
  // name fail.
  return information.database_system.compare(0, 3, "DB4") == 0;
}

SystemCheck check_system(RfcLibrary& library, const LogonPlan& plan, const RunOptions& options,
                         const Announce& announce, RefusalGuard& refusals, WaitBudget& waits) {
  SystemCheck check;
  // Created before log_on, which dereferences check.session, so the session goes back with every
  // result.
  check.session = library.new_session(options);
  if (!log_on(library, plan, announce, refusals, waits, check)) return check;
  SapSession& session = *check.session;
  if (Failure failure = session.read_system_information(check.system_information)) {
    check.stop = CheckStop::kSystemInformation;
    check.message = *failure;
    check.hint = session.failure_hint();
    return check;
  }
  if (!is_db4(check.system_information)) {
    check.stop = CheckStop::kDatabase;
    check.message = std::string(kDatabaseMismatch);
    return check;
  }
  Failure failure = session.check_dictionary(check.dictionary);
  // Closed whether or not the dictionary check failed; the hint below is read after the close.
  session.close();
  if (failure) {
    check.stop = CheckStop::kDictionary;
    check.message = *failure;
    check.hint = session.failure_hint();
  }
  return check;
}

}  // namespace kestrovan
