// What one run knows: owned by the run driver and passed down to each step.
#pragma once

#include <memory>
#include <string>

#include "output/result_document.h"
#include "profiles/connection_parameters.h"
#include "profiles/global_listing.h"
#include "profiles/location.h"
#include "rfc/sap_session.h"
#include "run/run_ending.h"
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

// What the run's global listing is read with: its kind, file and the
// command line's item, options and sensor name.
ListingRequest listing_request(const RunState& state);

}  // namespace kestrovan
