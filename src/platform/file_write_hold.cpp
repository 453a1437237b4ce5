#include "platform/file_write_hold.h"

#include <condition_variable>
#include <mutex>

namespace kestrovan::platform {

namespace {

// Never destroyed: a thread may still hold or wait while the process ends.
struct Holds {
  std::mutex guard;
  std::condition_variable changed;
  int begun = 0;   // holds alive now
  int closed = 0;  // endings begun and not called off; each closes the door
};

Holds& holds() {
  static Holds* state = new Holds;
  return *state;
}

}  // namespace

FileWriteHold::FileWriteHold() {
  Holds& h = holds();
  std::unique_lock<std::mutex> lock(h.guard);
  // The ending that closed the door may never open it again: the process
  // then ends while this thread waits here.
  h.changed.wait(lock, [&] { return h.closed == 0; });
  ++h.begun;
}

FileWriteHold::~FileWriteHold() {
  Holds& h = holds();
  std::lock_guard<std::mutex> lock(h.guard);
  --h.begun;
  h.changed.notify_all();
}

void close_file_writes(std::chrono::milliseconds wait) {
  Holds& h = holds();
  const auto until = std::chrono::steady_clock::now() + wait;
  std::unique_lock<std::mutex> lock(h.guard);
  ++h.closed;
  h.changed.wait_until(lock, until, [&] { return h.begun == 0; });
}

void reopen_file_writes() {
  Holds& h = holds();
  std::lock_guard<std::mutex> lock(h.guard);
  // Only this ending's closing is called off: another ending that has begun
  // keeps the door closed.
  if (h.closed > 0) --h.closed;
  h.changed.notify_all();
}

}  // namespace kestrovan::platform
