#include "platform/file_write_hold.h"

#include <mutex>
#include <thread>

namespace kestrovan::platform {

namespace {

// Never destroyed: a thread may still hold or wait while the process ends.
struct Holds {
  std::mutex guard;
  int begun = 0;        // holds alive now
  bool closed = false;  // an ending has begun
};

Holds& holds() {
  static Holds* state = new Holds;
  return *state;
}

constexpr std::chrono::milliseconds kPoll{1};

}  // namespace

FileWriteHold::FileWriteHold() {
  Holds& h = holds();
  std::unique_lock<std::mutex> lock(h.guard);
  // Polled rather than waited on a condition: the ending that closed the
  // door may never open it again, and the process then ends here.
  while (h.closed) {
    lock.unlock();
    std::this_thread::sleep_for(kPoll);
    lock.lock();
  }
  ++h.begun;
}

FileWriteHold::~FileWriteHold() {
  Holds& h = holds();
  std::lock_guard<std::mutex> lock(h.guard);
  --h.begun;
}

void close_file_writes(std::chrono::milliseconds wait) {
  Holds& h = holds();
  const auto until = std::chrono::steady_clock::now() + wait;
  std::unique_lock<std::mutex> lock(h.guard);
  h.closed = true;
  while (h.begun > 0 && std::chrono::steady_clock::now() < until) {
    lock.unlock();
    std::this_thread::sleep_for(kPoll);
    lock.lock();
  }
}

void reopen_file_writes() {
  Holds& h = holds();
  std::lock_guard<std::mutex> lock(h.guard);
  h.closed = false;
}

}  // namespace kestrovan::platform
