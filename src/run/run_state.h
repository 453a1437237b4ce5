// What one run knows: owned by the run driver and passed down to each step.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "common/wait_budget.h"
#include "output/result_document.h"
#include "profiles/connection_parameters.h"
#include "profiles/global_listing.h"
#include "profiles/location.h"
#include "profiles/prtg_credentials.h"
#include "rfc/sap_session.h"
#include "run/run_ending.h"
#include "run/startup.h"

namespace kestrovan {

// How long one run waits in all for what other logons hold (the logon turns,
// the refusal lock, SapRfc.lck), never past its time limit.
inline constexpr std::chrono::seconds kRunWaitForLocks{30};

struct RunState {
  Startup startup;
  ProfileLocation location;
  ResultDocument document;
  ConnectionParameters parameters;
  std::unique_ptr<RfcLibrary> library;  // the bound RFC library, for the run's sessions
  unsigned parallel = 1;                // systems of a global run in their turn at once
  bool retry_refused_logon = false;     // log on even with credentials SAP refused
  // User and password for every logon of the run when they come from PRTG,
  // taken from the environment once at the start.
  PrtgCredentials credentials;
  // The run's one wait budget (common/wait_budget.h), shared by its turns.
  std::unique_ptr<WaitBudget> waits = std::make_unique<WaitBudget>(kRunWaitForLocks);
};

// What the run's global listing is read with: its kind, file and the
// command line's item, options and sensor name.
ListingRequest listing_request(const RunState& state);

}  // namespace kestrovan
