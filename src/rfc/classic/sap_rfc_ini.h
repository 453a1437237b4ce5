// The classic library's logon through a per-destination file: the library
// reads its destinations only from "SapRfc.ini" in the working directory, so
// the per-destination file's content (as the logon plan read it) replaces
// SapRfc.ini for the logon. The copy is a new file renamed over SapRfc.ini
// (nothing standing at that name is written through), and from the copy
// until the logon has returned the sensor holds the lock file "SapRfc.lck",
// so that sensors sharing the working directory, like the turns of one run,
// log on one at a time.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "common/failure.h"
#include "rfc/logon_plan.h"

namespace kestrovan {

inline constexpr std::string_view kSapRfcIni = "SapRfc.ini";
inline constexpr std::string_view kSapRfcLock = "SapRfc.lck";
// How long a logon waits for another sensor's logon through SapRfc.ini
// before its run ends (the time limit may end it earlier).
inline constexpr unsigned kSapRfcLockWaitSeconds = 30;

// Holds SapRfc.ini for the plan's logon: takes the lock, writes the plan's
// per-destination file as SapRfc.ini and calls `log_on`, then gives the lock
// back. Fails without calling it when the lock file cannot be used (Error
// 1061), another logon holds it past the wait's bound (Error 1060) or
// SapRfc.ini cannot be written (Error 1063).
Failure log_on_through_sap_rfc_ini(const LogonPlan& plan, const std::function<void()>& log_on);

// Test seam: how long a logon waits for the lock file.
void set_sap_rfc_lock_wait(std::chrono::milliseconds wait);

}  // namespace kestrovan
