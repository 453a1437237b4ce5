// The classic library's logon through a per-destination file: the library
// reads its destinations only from "SapRfc.ini" in the working directory, so
// the per-destination file's content (as the logon plan read it) replaces
// SapRfc.ini for the logon. The copy is a new file renamed over SapRfc.ini
// (nothing standing at that name is written through), and from the copy
// until the logon has returned the sensor holds the lock file "SapRfc.lck"
// (platform/file_lock.h: the sensor's own account only), so that sensors
// sharing the working directory, like the turns of one run, log on one at a
// time. Waiting for another's logon draws on the run's wait budget
// (common/wait_budget.h): a run waits at most its budget in all, never past
// its time limit, and once the budget is spent a turn that finds the lock
// held fails at once.
#pragma once

#include <functional>
#include <string_view>

#include "common/failure.h"
#include "common/wait_budget.h"
#include "rfc/logon_plan.h"

namespace kestrovan {

inline constexpr std::string_view kSapRfcIni = "SapRfc.ini";
inline constexpr std::string_view kSapRfcLock = "SapRfc.lck";

// Holds SapRfc.ini for the plan's logon: takes the lock, writes the plan's
// per-destination file as SapRfc.ini and calls `log_on`, then gives the lock
// back. Fails without calling it when the lock file cannot be used or
// belongs to another account (Error 1061), another logon holds it past the
// run's wait (Error 1060) or SapRfc.ini cannot be written (Error 1063).
Failure log_on_through_sap_rfc_ini(const LogonPlan& plan, WaitBudget& waits,
                                   const std::function<void()>& log_on);

}  // namespace kestrovan
