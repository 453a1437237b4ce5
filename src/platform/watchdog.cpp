#include "platform/watchdog.h"

#include <thread>

namespace kestrovan::platform {

namespace {

void watch(std::chrono::steady_clock::time_point deadline, void (*at_deadline)()) {
  std::this_thread::sleep_until(deadline);
  at_deadline();
  // The watchdog ends with the process, not before: a thread that has ended
  // unjoined when the process ends is a leaked thread to the thread checkers.
  while (true) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

void start_watchdog(std::chrono::steady_clock::time_point deadline, void (*at_deadline)()) {
  // Kept, never detached: detaching a thread that has not yet begun can lose
  // it with the 32-bit mingw-w64 thread library, and the deadline with it.
  static auto* watchdog = new std::thread(watch, deadline, at_deadline);
  (void)watchdog;
}

}  // namespace kestrovan::platform
