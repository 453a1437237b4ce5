#include "run/system_check.h"

#include <cstdio>

#include "platform/platform.h"
#include "profiles/profile_reader.h"

namespace kestrovan {

ProfileRead read_system_profile(const std::string& path, const std::string& name,
                                std::size_t line_limit, ConnectionParameters& parameters,
                                Failure& fault) {
  fault.reset();
  std::FILE* profile = platform::open_for_reading(path);
  if (!profile) return ProfileRead::kMissing;
  if ((fault = read_profile(profile, name, line_limit, parameters)))
    return ProfileRead::kUnreadable;
  if ((fault = check_profile(parameters, name))) return ProfileRead::kIncomplete;
  return ProfileRead::kValid;
}

std::string SystemCheck::message_with_hint() const { return message + session->failure_hint(); }

bool is_db4(const SystemInformation& information) {
  return information.database_system.compare(0, 3, "DB4") == 0;
}

SystemCheck check_system(RfcLibrary& library, const ConnectionParameters& parameters,
                         const RunOptions& options, const Announce& announce,
                         const std::string& profile_name, RefusalGuard& refusals) {
  SystemCheck check;
  Failure before_logon;
  check.session = log_on(library, parameters, options, announce, profile_name, before_logon);
  SapSession& session = *check.session;
  if (before_logon) {
    check.stop = CheckStop::kBeforeLogon;
    check.message = *before_logon;
    return check;
  }
  refusals.after_logon(session);
  if (!session.is_open()) {
    // The reason (wrong password, host not reached) is in the failure hint.
    check.stop = CheckStop::kLogon;
    check.message = "Error 1011: RFC-Open for " + parameters.destination + " failed !";
    return check;
  }
  if (Failure failure = session.read_system_information(check.system_information)) {
    check.stop = CheckStop::kSystemInformation;
    check.message = *failure;
    return check;
  }
  if (!is_db4(check.system_information)) {
    check.stop = CheckStop::kDatabase;
    check.message = std::string(kDatabaseMismatch);
    return check;
  }
  Failure failure = session.check_dictionary(check.dictionary);
  session.close();
  if (failure) {
    check.stop = CheckStop::kDictionary;
    check.message = *failure;
  }
  return check;
}

}  // namespace kestrovan
