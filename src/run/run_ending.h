// How the run driver ends a run: it prints the run's document and returns the
// exit code (common/exit_codes.h) to main. The two other endings end the
// process themselves: the classic RFC library's error handler
// (rfc/classic/fatal_error.h, exit code 1) and the time limit
// (run/time_limit.h, exit code 2); which comes first platform/output_claims.h
// decides.
//
// An ending that does not come with the run's own document (an error, the
// time limit, an internal failure) prints an error document in place of the
// run's own, or, once a global run's XML document is open, the error lines
// that close it, so that standard output always holds one well-formed
// document.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/exit_codes.h"
#include "common/host_kind.h"

namespace kestrovan {

struct RunState;

// Prints to standard output; false when the text (or an earlier one) could
// not be written whole.
bool print(const std::string& text);

// Prints the run's final document: from here on the time limit can no longer
// end the output. False when it could not be written whole: the run then
// ends with kExitReportedFailure and leaves its files as a failed run does.
bool print_final(const std::string& text);

// Prints the opening of a global run's document; from then on an ending
// closes it (for the XML host kinds) instead of printing a document of its
// own. False when it could not be written.
bool print_document_opening(const std::string& text, HostKind host);

// The host kind the endings' documents are for (PRTG's cuts its text at
// 2,000 characters); EXEXML until the settings are read.
void set_ending_host(HostKind host);

// The document that ends the run with `message` now: error_document's, or
// error_closing's once a global run's XML document is open.
std::string ending_document(std::string_view message);

// Replaces the run's document with the one that ends it with `message`
// (ending_document) and prints it as the final document. Returns the exit
// code of a reported failure.
int end_with_error(RunState& state, std::string_view message);

// Runs `run` and returns its exit code. An exception that escapes it (out of
// memory anywhere, also rethrown from a worker thread) ends the run with
// Error 1070, naming the failure, and exit code 2; nothing is printed when
// the run had already printed its final document.
int run_catching_failures(const std::function<int()>& run);

}  // namespace kestrovan
