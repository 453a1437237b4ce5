#include "run/run_ending.h"

#include <atomic>
#include <exception>
#include <new>
#include <typeinfo>

#include "output/result_document.h"
#include "platform/standard_output.h"
#include "run/run_state.h"

namespace kestrovan {

namespace {

std::atomic<bool> document_open{false};

void mark_document_open() { document_open = true; }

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

bool print_document_opening(const std::string& text, HostKind host) {
  // The document counts as open from the moment its opening is out: an
  // ending either closes it, or comes before it and prints a whole document.
  return platform::write_stdout(text, is_xml_host(host) ? mark_document_open : nullptr);
}

std::string ending_document(std::string_view message) {
  ResultDocument document;
  if (document_open) {
    error_closing(document, message);
  } else {
    error_document(document, message);
  }
  return document.text;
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
      if (platform::claim_stdout_for_run()) platform::write_stdout(ending_document(message));
    } catch (...) {
    }
    return kExitReportedFailure;
  }
}

}  // namespace kestrovan
