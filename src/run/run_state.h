// What one run knows: owned by the run driver and passed down to each step.
#pragma once

#include <memory>
#include <string>

#include "output/result_document.h"
#include "profiles/connection_parameters.h"
#include "profiles/global_listing.h"
#include "profiles/location.h"
#include "rfc/sap_session.h"
#include "run/startup.h"

namespace kestrovan {

struct RunState {
  Startup startup;
  ProfileLocation location;
  ResultDocument document;
  ConnectionParameters parameters;
  std::unique_ptr<RfcLibrary> library;  // the bound RFC library, for the run's sessions
  unsigned parallel = 1;                // systems of a global run in their turn at once
  bool retry_refused_logon = false;     // log on even with credentials SAP refused
};

inline constexpr int kExitDone = 0;
inline constexpr int kExitReportedFailure = 2;

// Replaces the document with the error document for `message` and prints it.
// Returns the exit code of a reported failure.
int end_with_error(RunState& state, const std::string& message);

// What the run's global listing is read with: its kind, file and the
// command line's item, options and sensor name.
ListingRequest listing_request(const RunState& state);

// Prints to standard output; false when the text (or an earlier one) could
// not be written whole.
bool print(const std::string& text);

// Prints the run's final document: from here on the time limit can no longer
// end the output. False when it could not be written whole: the run then
// ends with kExitReportedFailure and leaves its files as a failed run does.
bool print_final(const std::string& text);

}  // namespace kestrovan
