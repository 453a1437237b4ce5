// What --check shows of the systems a run would check: the profile (its
// fields, the password only as "stored form valid" or why not, values that
// will make the run fail), the logon plan and the bound library's review of
// it, the refusal memory, SapSim.ini for the built-in library; for a global
// listing each system the way a run takes it. Everything is asked of the
// steps the run takes (run/system_check.h), in the run's order: the refusal
// memory before the library's review. Nothing is written and nothing logs
// on.
#pragma once

#include "run/check_report.h"
#include "run/run_state.h"

namespace kestrovan {

// The profile at `state.location`, through `state.library`; the exit code.
int check_profile(CheckReport& report, RunState& state);

// The global listing at `state.location`; the exit code.
int check_listing(CheckReport& report, RunState& state);

}  // namespace kestrovan
