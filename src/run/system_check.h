// The run sequence of one SAP system, written once for the single run and
// each turn of a global run (--check walks its first steps the same way):
//
//   read_system_profile   the profile, read and checked
//   plan_logon            the logon, decided once (rfc/logon_plan.h)
//   RefusalGuard          the refusal memory's stop (rfc/refusal_memory.h)
//   check_system          the library's review of the plan, the logon, the
//                         system information, the DB4 check, the dictionary
//                         check
//
// Between the steps each driver does its own: the progress lines, the
// library's error handler. check_system runs wholly on the calling thread;
// any RFC call in it may end the process (the classic error handler,
// rfc/sap_session.h).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/records.h"
#include "common/run_options.h"
#include "profiles/connection_parameters.h"
#include "rfc/logon_plan.h"
#include "rfc/refusal_memory.h"
#include "rfc/sap_session.h"

namespace kestrovan {

inline constexpr std::string_view kDatabaseMismatch = "Error 1018: DataBase mismatch !";

// A profile as read_system_profile found it: its fields, or what is wrong.
struct SystemProfile {
  enum class State {
    kValid,
    kMissing,      // no file at the path (message: Error 1002)
    kTooLarge,     // beyond its size limit, not read (Error 1008)
    kBadPassword,  // a bad password (Error 1004, 1005)
    kIncomplete,   // read, but a field is missing or too short
  };
  State state = State::kValid;
  std::string message;  // empty for kValid
  ConnectionParameters parameters;
  // User and password from PRTG: the profile has a Password line, which is
  // not used.
  bool unused_password = false;
};

// Reads the profile at `path` (`name` in its messages) and checks it.
// Without `credentials_in_profile` (user and password come from PRTG) its
// Password line is not used: a bad stored form is no fault, the password is
// dropped, and neither user nor password is needed.
SystemProfile read_system_profile(const std::string& path, const std::string& name,
                                  std::size_t line_limit, bool credentials_in_profile = true);

// How a logon through the per-destination file is announced as progress
// ("* SapRfc.Ini.......: BIN<" and a line end); null: not at all, so that
// standard output carries nothing but the document.
using Announce = std::function<void(const std::string& text)>;

// Where check_system stopped.
enum class CheckStop {
  kNone,               // the dictionary was checked
  kBeforeLogon,        // no logon tried (the plan, the library or the lock
                       // said why)
  kLogon,              // the logon failed, or the library cannot carry it
  kSystemInformation,  // RFC_SYSTEM_INFO failed
  kDatabase,           // the database is no DB2 for IBM i
  kDictionary,         // DB02_DB4_GET_INFO failed
};

struct SystemCheck {
  CheckStop stop = CheckStop::kNone;
  std::string message;  // the stop's message; empty for kNone
  // What the library knows of a failed logon or call (" - ..."), for kLogon,
  // kSystemInformation and kDictionary.
  std::string hint;
  SystemInformation system_information;
  DictionaryInfo dictionary;
  // Closed after the dictionary check (kDictionary, kNone); still open after
  // kSystemInformation and kDatabase, closed when it goes.
  std::unique_ptr<SapSession> session;

  // A refused logon whose refusal could not be recorded: the hint says so.
  bool refusal_unrecorded = false;

  std::string message_with_hint() const { return message + hint; }
};

// The message of a logon that failed, or that the library cannot make.
std::string logon_failed_message(const std::string& destination);

// Why the logon of `plan` is not tried, as the run reports it: the plan's own
// failure and a stop of the library's review (kBeforeLogon), or a refusal of
// the review (kLogon, with the refusal as its hint). Nothing when the logon
// may be tried. --check asks the same.
struct LogonStop {
  CheckStop stop = CheckStop::kBeforeLogon;
  std::string message, hint;
};
std::optional<LogonStop> logon_stop(const LogonPlan& plan, const PlanReview& review);

// The first three characters of the database system are "DB4".
bool is_db4(const SystemInformation& information);

// Logs on as `plan` says through `library`, once the library's review found
// nothing against it (the refusal memory is told of the outcome; waits for
// other logons draw on `waits`), reads the system information, checks that
// the system runs on DB2 for IBM i and checks its dictionary.
SystemCheck check_system(RfcLibrary& library, const LogonPlan& plan, const RunOptions& options,
                         const Announce& announce, RefusalGuard& refusals, WaitBudget& waits);

}  // namespace kestrovan
