/*
 * Puts the classic RFC API beneath the session seam. ClassicLibrary reviews plans, installs the
 * error handler and makes sessions that hold a reference to its TypeHandles, so the library object
 * must outlive its sessions. A ClassicSession logs on with RfcOpen, or for a destination-file plan
 * with RfcOpenEx inside log_on_through_sap_rfc_ini, and its reads then go through that one
 * connection. While a session lives, its plan's password is the thread's secret and a live
 * password, so neither the fatal-error report nor any session's trace hint shows it.
 */
#include "rfc/classic/classic_session.h"

#include <optional>
#include <utility>

#include "platform/file_checks.h"
#include "rfc/classic/api_calls.h"
#include "rfc/classic/connect_string.h"
#include "rfc/classic/descriptors.h"
#include "rfc/classic/dictionary.h"
#include "rfc/classic/fatal_error.h"
#include "rfc/classic/live_passwords.h"
#include "rfc/classic/logon_errors.h"
#include "rfc/classic/sap_rfc_ini.h"
#include "rfc/classic/system_info.h"
#include "rfc/classic/trace_hint.h"
#include "rfc/diagnostics.h"

namespace kestrovan {

namespace {

RfcLibraryIdentity classic_identity(const std::string& file) {
  return {std::string(kClassicApiName),
          file,
          {},
          std::string(kTraceFileName),
          "their logons through per-destination files (SapRfc.<destination>) one at a time, "
          "since they share SapRfc.ini"};
}

class ClassicSession : public SapSession {
 public:
  ClassicSession(RunOptions options, TypeHandles& types)
      : options_(std::move(options)), types_(types) {}
  // Closes before clearing the thread's secret, so the password is still withheld while RfcClose
  // runs; only a session that logged on set a secret.
  ~ClassicSession() override {
    close();
    if (plan_) set_secret_of_thread(nullptr);
  }

  Failure log_on(const LogonPlan& plan, WaitBudget& waits) override {
    plan_ = &plan;
    // The fatal error report of this thread's calls withholds it too, and
    // so does every session's hint from the shared trace file.
    set_secret_of_thread(&plan.password);
    live_password_.emplace(plan.password);
    // Host and gateway routes open at once and return no failure here; whether the logon worked
    // shows only in is_open and logon_failure.
    if (plan.route != LogonRoute::kDestinationFile) {
      tried_ = true;
      connection_ = RfcConnection::open(plan);
      trace_event(options_, static_cast<int>(connection_.handle()), "RfcOpen called", "");
      return std::nullopt;
    }
    // The open runs as a callback of log_on_through_sap_rfc_ini; when that step fails first, e.g.
    // the lock wait ran out, the open never runs, tried_ stays false and logon_failure reports
    // nothing.
    return log_on_through_sap_rfc_ini(plan, waits, [&] {
      tried_ = true;
      connection_ = RfcConnection::open_ex(make_connect_string(plan));
      trace_event(options_, static_cast<int>(connection_.handle()), "RfcOpenEx called", "");
    });
  }

  bool is_open() const override { return connection_.is_open(); }

  LogonFailure logon_failure() const override {
    // Without a logon attempt no error record belongs to this session, so the failure is empty.
    if (!tried_) return {};
    // A logon through RfcOpenEx has a record of its own, which says more
    // surely than the last error why that logon failed.
    if (auto failure = classify_open_ex_error(last_open_ex_error(), password())) return *failure;
    return classify_logon_error(last_rfc_error(), password());
  }

  Failure read_system_information(SystemInformation& information) override {
    return kestrovan::read_system_information(connection_, options_, types_, information);
  }

  Failure check_dictionary(DictionaryInfo& info) override {
    return kestrovan::check_dictionary(connection_, options_, types_, info);
  }

  std::string failure_hint() const override {
    // The trace file is shared by every session of the process, so the hint withholds the
    // passwords of all live sessions, not only this one's.
    return trace_hint(std::string(kTraceFileName), live_passwords());
  }

  // RfcConnection closes only once, so the destructor's close after this one does nothing.
  void close() override { connection_.close(); }

 private:
  // Empty before any logon.
  std::string_view password() const { return plan_ ? plan_->password : std::string_view(); }

  const RunOptions options_;
  TypeHandles& types_;
  RfcConnection connection_;
  const LogonPlan* plan_ = nullptr;  // of the logon; outlives the session's use
  std::optional<LivePassword> live_password_;
  bool tried_ = false;
};

class ClassicLibrary : public RfcLibrary {
 public:
  // The file is read at each call, so the identity follows whichever library is bound at that
  // moment.
  RfcLibraryIdentity identity() const override { return classic_identity(bound_library_file()); }

  PlanReview review(const LogonPlan& plan) const override {
    PlanReview review;
    // Only destination-file plans use SapRfc.ini and the connect string; other routes pass with an
    // empty review.
    if (plan.route != LogonRoute::kDestinationFile) return review;
    review.file_use = "copied to " + std::string(kSapRfcIni) + "; the logon goes through RfcOpenEx";
    // A value the connect string cannot carry stops the plan here, before SapRfc.ini is written.
    review.stop = connect_string_fault(plan);
    return review;
  }

  // trace may be null: the handler is still installed, but nothing is traced.
  void install_error_handler(const RunOptions* trace) override {
    kestrovan::install_error_handler(rfc_error_handler);
    if (trace) trace_event(*trace, 0, "RfcEnvironment called", "");
  }

  std::unique_ptr<SapSession> new_session(const RunOptions& options) override {
    // Each session gets a reference to types_, shared with every other session of this library.
    return std::make_unique<ClassicSession>(options, types_);
  }

  void discard_trace() override { platform::remove_regular_file(std::string(kTraceFileName)); }

 private:
  TypeHandles types_;
};

}  // namespace

std::unique_ptr<RfcLibrary> classic_rfc_library() { return std::make_unique<ClassicLibrary>(); }

// Resolves first and binds only when resolving succeeded and bind is set; identity is filled
// either way, so a library can be examined without becoming the one in use.
Failure bind_classic_library(void* library, const std::string& name, bool bind,
                             RfcLibraryIdentity& identity) {
  RfcFunctions functions;
  if (Failure error = resolve_rfc_functions(library, name, functions)) return error;
  identity = classic_identity(functions.file);
  if (bind) bind_rfc_library(functions);
  return std::nullopt;
}

}  // namespace kestrovan
