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
#include "rfc/logon_failure.h"
#include "rfc/logon_texts.h"

namespace kestrovan {

// A per-destination file ("SapRfc." + destination) as the logon layer read it.
struct DestinationFile {
  std::string name;
  std::string content;
};

// How a library logs on through a per-destination file: the classic one
// reads it as SapRfc.ini, which the logon layer writes from it and logs on
// with a connect string; the NetWeaver one is handed the file's content.
enum class DestinationFileUse { kCopiedToSapRfcIni, kReadDirectly };

// One logon to one SAP system.
class SapSession {
 public:
  virtual ~SapSession() = default;

  // Logs on with logon options made from `texts`.
  virtual void log_on(const LogonTexts& texts) = 0;
  // Logs on with the connect string of a per-destination file, which the
  // library reads as SapRfc.ini (rfc/logon.h holds the file's turns).
  virtual void log_on(const std::string& connect_string) = 0;
  // Logs on with the destination's block of a per-destination file, the
  // profile's client, user, password and language added (libraries that read
  // the file directly).
  virtual void log_on(const LogonTexts& texts, const DestinationFile& file) = 0;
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

// Which library the process bound: the API and its file.
struct RfcLibraryIdentity {
  std::string api;      // "classic" or "netweaver"
  std::string file;     // the loaded file; empty for the built-in library
  std::string release;  // the library's own release text; empty when unknown
};

// The bound library as one run uses it: it makes the run's sessions and holds
// what they share.
class RfcLibrary {
 public:
  virtual ~RfcLibrary() = default;
  virtual RfcLibraryIdentity identity() const = 0;
  virtual DestinationFileUse destination_file_use() const = 0;
  // Installs the library's error handler for the rest of the process; traces
  // the step when `trace` is given.
  virtual void install_error_handler(const RunOptions* trace) = 0;
  // A session not yet logged on, tracing its steps as `options` ask.
  virtual std::unique_ptr<SapSession> new_session(const RunOptions& options) = 0;
  // After a run that succeeded: the library's trace of it goes.
  virtual void discard_trace() = 0;
};

// Loads the library the settings name, once, as the API it offers: one that
// exports RfcOpenConnection through the NetWeaver API, one that exports
// RfcOpen through the classic API; checks that it has what the sensor calls;
// points a NetWeaver library at the executable's folder for its
// sapnwrfc.ini; binds it as the library of every later run when `bind`.
// Fails with the message that ends the run (Error 1041, 1042, 1090).
// `searched`, when given, receives each place looked at, with its outcome.
Failure load_rfc_library(const std::string& name, bool bind, RfcLibraryIdentity& identity,
                         std::vector<std::string>* searched = nullptr);

// The bound library (the built-in one unless another was bound), for one run.
std::unique_ptr<RfcLibrary> bound_rfc_library();

}  // namespace kestrovan
