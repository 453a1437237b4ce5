// The run sequence of one SAP system, written once for the single run and
// each turn of a global run (--check shares its profile step):
//
//   read_system_profile   the profile, read and checked
//   check_system          logon, system information, the DB4 check, the
//                         dictionary check
//
// Between the two, each driver does its own: the refusal memory's stop, the
// progress lines, the library's error handler. check_system runs wholly on
// the calling thread; any RFC call in it may end the process (the classic
// error handler, rfc/sap_session.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/records.h"
#include "common/run_options.h"
#include "profiles/connection_parameters.h"
#include "rfc/logon.h"
#include "rfc/refused_logon.h"
#include "rfc/sap_session.h"

namespace kestrovan {

inline constexpr std::string_view kDatabaseMismatch = "Error 1018: DataBase mismatch !";

enum class ProfileRead {
  kMissing,     // no file at `path`
  kUnreadable,  // read_profile failed (`fault`)
  kIncomplete,  // read, but check_profile failed (`fault`)
  kValid,
};

// Reads the profile at `path` (`name` in its messages) into `parameters`
// and checks it.
ProfileRead read_system_profile(const std::string& path, const std::string& name,
                                std::size_t line_limit, ConnectionParameters& parameters,
                                Failure& fault);

// Where check_system stopped.
enum class CheckStop {
  kNone,               // the dictionary was checked
  kBeforeLogon,        // no logon tried (the logon layer's message)
  kLogon,              // the logon failed
  kSystemInformation,  // RFC_SYSTEM_INFO failed
  kDatabase,           // the database is no DB2 for IBM i
  kDictionary,         // DB02_DB4_GET_INFO failed
};

struct SystemCheck {
  CheckStop stop = CheckStop::kNone;
  std::string message;  // the stop's message; empty for kNone
  SystemInformation system_information;
  DictionaryInfo dictionary;
  // Closed after the dictionary check (kDictionary, kNone); still open after
  // kSystemInformation and kDatabase, closed when it goes.
  std::unique_ptr<SapSession> session;

  // The message and the session's failure hint, for kLogon,
  // kSystemInformation and kDictionary.
  std::string message_with_hint() const;
};

// The first three characters of the database system are "DB4".
bool is_db4(const SystemInformation& information);

// Logs on to the system of `parameters` through `library` (the refusal
// memory told of the outcome), reads its system information, checks that it
// runs on DB2 for IBM i and checks its dictionary.
SystemCheck check_system(RfcLibrary& library, const ConnectionParameters& parameters,
                         const RunOptions& options, const Announce& announce,
                         const std::string& profile_name, RefusalGuard& refusals);

}  // namespace kestrovan
