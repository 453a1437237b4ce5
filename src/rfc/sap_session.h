// The seam between the sensor and an RFC API: what the run drivers ask of
// one SAP system, and of the RFC library the process bound. Above it nothing
// sees an API's own types; each API has one implementation beneath it
// (rfc/classic/: the classic RFC library, built-in or loaded;
// rfc/netweaver/: SAP's NetWeaver RFC library, loaded), chosen when the
// library is loaded (rfc/binding/).
//
// Threads: a session belongs to the thread that opened it (the library ties
// a connection to its thread); it is used and closed there. Sessions on
// different threads may run at once; they share what the run's RfcLibrary
// holds, which guards it.
//
// Endings: any call of the classic API, a logon included, may end the
// process with exit code 1 through the library's error handler
// (rfc/classic/fatal_error.h); it then reports on standard output itself.
// The NetWeaver API has no such handler: nothing of it ends the process.
// Every other failure comes back as the message the run driver reports.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "common/records.h"
#include "common/run_options.h"
#include "common/wait_budget.h"
#include "rfc/logon_failure.h"
#include "rfc/logon_plan.h"

namespace kestrovan {

namespace platform {
struct LibrarySearch;  // platform/shared_library.h
}  // namespace platform

// One logon to one SAP system.
class SapSession {
 public:
  virtual ~SapSession() = default;

  // Logs on as `plan` says, once the library's review of it found nothing
  // against it; a wait for what another logon holds draws on `waits`, the
  // run's. Fails, without trying a logon, when what the logon needs around
  // it cannot be had (the classic library's SapRfc.ini and its lock);
  // whether the logon itself succeeded is_open() tells. The session keeps
  // the plan's password to hold the library's texts against it: the plan
  // outlives the session's use.
  virtual Failure log_on(const LogonPlan& plan, WaitBudget& waits) = 0;
  virtual bool is_open() const = 0;
  // Why the logon failed; "other" with no text when none was tried.
  virtual LogonFailure logon_failure() const = 0;

  // On success fills `information`; fails with the call's message.
  virtual Failure read_system_information(SystemInformation& information) = 0;
  // On success fills `info`; fails with the call's message.
  virtual Failure check_dictionary(DictionaryInfo& info) = 0;
  // What the library knows about the last failed logon or call, as a tail
  // for its message (" - ...").
  virtual std::string failure_hint() const = 0;

  // Logs off, once; a session that never opened is not closed.
  virtual void close() = 0;
};

// Which library the process bound, as --check and the messages show it.
struct RfcLibraryIdentity {
  std::string api;          // "classic" or "netweaver"
  std::string file;         // the loaded file; empty for the built-in library
  std::string description;  // what it says of itself ("NetWeaver RFC, 750 Patch
                            // Level 18"); empty when it tells nothing
  std::string error_log;    // what it writes into the working directory
                            // ("Dev_Rfc.Trc")
  // Which logons of a parallel global run take turns, and why ("their
  // logons one at a time, ..."); empty when they all go at once.
  std::string logon_turns;
};

// What the bound library makes of a logon plan before any logon.
struct PlanReview {
  // How it logs on through a per-destination file ("copied to SapRfc.ini;
  // the logon goes through RfcOpenEx"), for --check.
  std::string file_use;
  // The logon cannot be made safely: the run stops before it with this
  // message (a profile value the connect string cannot carry).
  Failure stop;
  // The library cannot carry the plan: its logon fails, with this text as
  // the failure's hint (a mode or a file this API has no use for).
  Failure refusal;
};

// The bound library as one run uses it: it reviews the run's logon plans,
// makes the run's sessions and holds what they share.
class RfcLibrary {
 public:
  virtual ~RfcLibrary() = default;
  virtual RfcLibraryIdentity identity() const = 0;
  // Reads nothing and writes nothing: the same plan gives the same review.
  virtual PlanReview review(const LogonPlan& plan) const = 0;
  // Installs the library's error handler for the rest of the process; traces
  // the step when `trace` is given.
  virtual void install_error_handler(const RunOptions* trace) = 0;
  // A session not yet logged on, tracing its steps as `options` ask.
  virtual std::unique_ptr<SapSession> new_session(const RunOptions& options) = 0;
  // After a run that succeeded: the library's trace of it goes.
  virtual void discard_trace() = 0;
};

// Which RFC library a run binds, from the "RfcLibrary=" setting:
//  - "built-in", in any letter case: the built-in library (simulated
//    systems of SapSim.ini), even when SAP's library lies beside the
//    executable;
//  - any other value: that library, a file name or a path;
//  - no line, or an empty value: SAP's NetWeaver RFC library beside the
//    executable (sapnwrfc.dll, libsapnwrfc.so), else SAP's classic one
//    (librfc32.dll, librfccm.so), else the built-in library. So SAP's
//    library copied beside the sensor is never passed over for the
//    simulated systems.
// The reason says for --check why the choice fell as it did.
inline constexpr std::string_view kBuiltInLibrarySetting = "built-in";

struct LibraryChoice {
  std::string library;  // what to load; empty: the built-in library
  std::string reason;   // "no RfcLibrary= line: sapnwrfc.dll beside Kestrovan.exe"
};

LibraryChoice choose_rfc_library(const std::string& setting);

// Loads the library the settings name, once, as the API it offers: one that
// exports RfcOpenConnection through the NetWeaver API, one that exports
// RfcOpen through the classic API; checks that it has what the sensor calls;
// points a NetWeaver library at the executable's folder for its
// sapnwrfc.ini; binds it as the library of every later run when `bind`.
// Fails with the message that ends the run (Error 1041, 1042, 1090).
// `search`, when given, receives each place looked at, with its outcome,
// and the file found.
Failure load_rfc_library(const std::string& name, bool bind, RfcLibraryIdentity& identity,
                         platform::LibrarySearch* search = nullptr);

// The bound library (the built-in one unless another was bound), for one run.
std::unique_ptr<RfcLibrary> bound_rfc_library();

}  // namespace kestrovan
