// The watchdog: one thread, once a process, that sleeps until a deadline and
// then runs a function, whatever signals the process has blocked and whatever
// the other threads are doing; the function may lock and allocate like any
// other code. The time limit's ending runs on it and ends the process there.
#pragma once

#include <chrono>

namespace kestrovan::platform {

// Starts the watchdog, once a process (a second call does nothing): at
// `deadline` it calls `at_deadline`. When that returns, the thread waits for
// the end of the process.
void start_watchdog(std::chrono::steady_clock::time_point deadline, void (*at_deadline)());

}  // namespace kestrovan::platform
