#include "run/run_ending.h"

#include <atomic>
#include <exception>
#include <new>
#include <typeinfo>

#include "output/result_document.h"
#include "platform/output_claims.h"
#include "run/run_state.h"

namespace kestrovan {

namespace {

// The host kind whose form an ending's document takes (its text limit).
std::atomic<HostKind> ending_host{HostKind::kExexml};

// What the exception in flight is, for the administrator: its type, and
// its own text where that says more.
std::string failure_name() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "std::bad_alloc: out of memory";
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

bool print(const std::string& text) { return platform::write_stdout(text); }

bool print_final(const std::string& text) {
  platform::claim_stdout_for_run();
  return platform::write_stdout(text);
}

bool print_document_opening(const std::string& text, HostKind host) {
  return platform::write_document_opening(text, is_xml_host(host));
}

void set_ending_host(HostKind host) { ending_host = host; }

std::string ending_document(std::string_view message) {
  ResultDocument document;
  document.host = ending_host.load();
  if (platform::document_open()) {
    error_closing(document, message);
  } else {
    error_document(document, message);
  }
  return document.text;
}

int end_with_error(RunState& state, std::string_view message) {
  state.document.text = ending_document(message);
  print_final(state.document.text);
  return kExitReportedFailure;
}

int run_catching_failures(const std::function<int()>& run) {
  try {
    return run();
  } catch (...) {
    // Memory may be short: what is built here is small, and a second
    // failure in it ends the run without a document.
    try {
      const std::string message =
          "Error 1070: Run ended by an internal failure (" + failure_name() + ")...";
      const std::string document = ending_document(message);
      if (platform::claim_stdout_for_run()) platform::write_stdout(document);
    } catch (...) {
    }
    return kExitReportedFailure;
  }
}

}  // namespace kestrovan
