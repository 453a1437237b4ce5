// Test double at the session seam (rfc/sap_session.h): a library whose
// review and whose sessions answer from a script, one script a destination,
// and that records what the run drivers asked of it. Sessions may run on
// several threads at once (a parallel global run): the record is guarded.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rfc/sap_session.h"

namespace kestrovan::testing_support {

// What the system of one destination answers; the defaults make a run
// succeed with the counts below.
struct FakeSystem {
  Failure review_stop;     // the library's review stops the plan
  Failure review_refusal;  // the library's review refuses the plan
  Failure before_logon;    // log_on fails without a logon (a lock)
  LogonFailure logon_failure{LogonFailureKind::kOther, ""};
  bool accepts = true;  // the logon succeeds
  Failure system_information_failure;
  std::string database_system = "DB400     ";
  Failure dictionary_failure;
  DictionaryInfo dictionary{"DB4       ", "20261212", "235959", "BIN     ", 1234, 17, 0};
  std::string hint = " - the fake's hint";
};

class FakeRfcLibrary : public RfcLibrary {
 public:
  // The systems by destination; a destination without one is not reached.
  std::map<std::string, FakeSystem> systems;

  // What happened, one line each: "review PRD", "log_on PRD host prd, system
  // number 0", "close PRD", "discard_trace", "install_error_handler".
  std::vector<std::string> events() const {
    std::lock_guard<std::mutex> lock(guard_);
    return events_;
  }
  void record(std::string event) const {
    std::lock_guard<std::mutex> lock(guard_);
    events_.push_back(std::move(event));
  }
  // Whether any session logged on, or tried to.
  bool logged_on() const {
    for (const std::string& event : events())
      if (event.rfind("log_on ", 0) == 0) return true;
    return false;
  }

  RfcLibraryIdentity identity() const override {
    return {"fake", "/fake/library", "a fake library", "the fake's log", ""};
  }
  PlanReview review(const LogonPlan& plan) const override {
    record("review " + plan.destination);
    PlanReview review;
    if (plan.route == LogonRoute::kDestinationFile) review.file_use = "read by the fake";
    auto system = systems.find(plan.destination);
    if (system != systems.end()) {
      review.stop = system->second.review_stop;
      review.refusal = system->second.review_refusal;
    }
    return review;
  }
  void install_error_handler(const RunOptions*) override { record("install_error_handler"); }
  std::unique_ptr<SapSession> new_session(const RunOptions&) override;
  void discard_trace() override { record("discard_trace"); }

 private:
  mutable std::mutex guard_;
  mutable std::vector<std::string> events_;
};

class FakeSession : public SapSession {
 public:
  explicit FakeSession(FakeRfcLibrary& library) : library_(library) {}
  ~FakeSession() override { close(); }

  Failure log_on(const LogonPlan& plan, WaitBudget&) override {
    destination_ = plan.destination;
    library_.record("log_on " + plan.destination + " " + logon_target(plan).target);
    auto found = library_.systems.find(plan.destination);
    if (found == library_.systems.end()) {
      failure_ = {LogonFailureKind::kNotReached, "not reached"};
      return std::nullopt;
    }
    system_ = found->second;
    if (system_.before_logon) return system_.before_logon;
    open_ = system_.accepts;
    if (!open_) failure_ = system_.logon_failure;
    return std::nullopt;
  }
  bool is_open() const override { return open_; }
  LogonFailure logon_failure() const override { return failure_; }
  Failure read_system_information(SystemInformation& information) override {
    if (system_.system_information_failure) return system_.system_information_failure;
    information.database_system = system_.database_system;
    return std::nullopt;
  }
  Failure check_dictionary(DictionaryInfo& info) override {
    if (system_.dictionary_failure) return system_.dictionary_failure;
    info = system_.dictionary;
    return std::nullopt;
  }
  std::string failure_hint() const override { return system_.hint; }
  void close() override {
    if (!open_) return;
    open_ = false;
    library_.record("close " + destination_);
  }

 private:
  FakeRfcLibrary& library_;
  FakeSystem system_;
  std::string destination_;
  LogonFailure failure_;
  bool open_ = false;
};

inline std::unique_ptr<SapSession> FakeRfcLibrary::new_session(const RunOptions&) {
  return std::make_unique<FakeSession>(*this);
}

}  // namespace kestrovan::testing_support
