// How a run ends when it cannot go on by itself (the time limit, an internal
// failure): with an error document in place of the run's own, or, once a
// global run's XML document is open, with the error lines that close it, so
// that standard output always holds one well-formed document.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/host_kind.h"

namespace kestrovan {

// Prints the opening of a global run's document; from then on an ending
// closes it (for the XML host kinds) instead of printing a document of its
// own. False when it could not be written.
bool print_document_opening(const std::string& text, HostKind host);

// The document that ends the run with `message` now: error_document's, or
// error_closing's once a global run's XML document is open.
std::string ending_document(std::string_view message);

// Runs `run` and returns its exit code. An exception that escapes it (out of
// memory anywhere, also rethrown from a worker thread) ends the run with
// Error 1070, naming the failure, and exit code 2; nothing is printed when
// the run had already printed its final document.
int run_catching_failures(const std::function<int()>& run);

}  // namespace kestrovan
