#include "platform/output_claims.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/file_write_hold.h"

#ifndef _WIN32
#include <poll.h>
#include <unistd.h>
#endif

namespace kestrovan::platform {

namespace {

using Clock = std::chrono::steady_clock;

// The state of standard output, guarded by `guard`, which every write holds
// from its start to its end. Never destroyed: a thread may still wait on it
// while the process ends.
struct Output {
  std::mutex guard;
  bool run_claimed = false;                   // the run ends the output by itself
  bool ended = false;                         // the limit or a fatal-error report ends it
  bool broken = false;                        // a write failed; nothing more is written
  std::optional<Clock::time_point> deadline;  // the time limit's, once armed
  // Set by the watchdog before it waits for the guard: a writer that gets
  // the guard first starts nothing new unless the run claimed the output.
  std::atomic<bool> limit_due{false};
  std::atomic<bool> document_open{false};      // a global run's XML document is open
  std::atomic<AbortGate> abort_gate{nullptr};  // passed by the fatal-error report
  std::atomic<AbortForm> abort_form{nullptr};  // the fatal-error report's form
};

Output& output() {
  static Output* state = new Output;
  return *state;
}

void mark_document_open() { output().document_open = true; }

// The time limit or the fatal-error report ends the output and the process.
[[noreturn]] void wait_for_process_end() {
  while (true) std::this_thread::sleep_for(std::chrono::hours(1));
}

// With the guard held: waits for the end of the process when the output has
// ended, or the limit has passed and the run has not claimed the output.
void wait_if_ended(std::unique_lock<std::mutex>& lock) {
  Output& out = output();
  if (out.ended || (out.limit_due.load() && !out.run_claimed)) {
    lock.unlock();
    wait_for_process_end();
  }
}

#ifndef _WIN32
// Waits until standard output takes more (a full non-blocking pipe), at
// most until `until` when given. True when a write may be tried again.
bool wait_until_writable(std::optional<Clock::time_point> until) {
  while (true) {
    int timeout = -1;
    if (until) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now());
      if (left.count() <= 0) return false;
      timeout = static_cast<int>(std::min<long long>(left.count(), INT_MAX));
    }
    struct pollfd descriptor {};
    descriptor.fd = STDOUT_FILENO;
    descriptor.events = POLLOUT;
    const int ready = poll(&descriptor, 1, timeout);
    // An error or a hang-up on the descriptor: the next write tells which.
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}
#endif

// Writes `text` whole; a full non-blocking pipe is waited for until `until`.
bool write_whole(std::string_view text, std::optional<Clock::time_point> until) {
#ifdef _WIN32
  (void)until;
  const bool whole = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && whole;
#else
  while (!text.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_until_writable(until)) return false;
    } else {
      return false;  // a full device, a reader gone (EPIPE), ...
    }
  }
  return true;
#endif
}

// Takes `guard` when it comes free within `wait`. Tries it every
// millisecond: a timed lock (pthread_mutex_clocklock) is one that thread
// checkers do not follow.
bool lock_within(std::mutex& guard, std::chrono::milliseconds wait) {
  const auto until = Clock::now() + wait;
  while (!guard.try_lock()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

bool write_stdout(std::string_view text, void (*written)()) {
  Output& out = output();
  std::unique_lock<std::mutex> lock(out.guard);
  wait_if_ended(lock);
  if (out.broken) return false;
  if (!write_whole(text, out.deadline)) {
    out.broken = true;
    return false;
  }
  if (written) written();
  return true;
}

bool write_document_opening(std::string_view text, bool closed_by_ending) {
  // The document counts as open from the moment its opening is out: an
  // ending either closes it, or comes before it and prints a whole document.
  return write_stdout(text, closed_by_ending ? mark_document_open : nullptr);
}

bool document_open() { return output().document_open; }

bool claim_stdout_for_run() {
  Output& out = output();
  std::unique_lock<std::mutex> lock(out.guard);
  wait_if_ended(lock);
  // The run's final document ends what it opened: no ending closes it now.
  out.document_open = false;
  if (out.run_claimed) return false;
  out.run_claimed = true;
  return true;
}

void set_abort_gate(AbortGate gate) { output().abort_gate.store(gate); }

void pass_abort_gate() {
  if (AbortGate gate = output().abort_gate.load()) gate();
}

void set_abort_form(AbortForm form) { output().abort_form.store(form); }

void end_stdout_for_abort(std::string_view report) {
  Output& out = output();
  // A file being written whole (the refusal record) is finished first.
  close_file_writes(kFileWriteWait);
  std::unique_lock<std::mutex> lock(out.guard);
  wait_if_ended(lock);
  out.ended = true;
  if (out.broken) return;
  // Formed with the guard held: a global run's opening is either out whole
  // (and the form closes it) or not begun.
  std::string formed;
  if (AbortForm form = out.abort_form.load()) {
    try {
      formed = form(report, out.document_open);
      report = formed;
    } catch (...) {
      // Out of memory: the plain lines still tell the reason.
    }
  }
  write_whole(report, out.deadline);
}

void bound_writes_by(std::chrono::steady_clock::time_point deadline) {
  Output& out = output();
  std::lock_guard<std::mutex> lock(out.guard);
  if (!out.deadline) out.deadline = deadline;
}

void end_stdout_at_limit(LimitEnding end_run) {
  Output& out = output();
  out.limit_due = true;
  // A file being written whole (the refusal record) is finished first.
  close_file_writes(kFileWriteWait);
  if (!lock_within(out.guard, kLimitWriteWait)) end_run(false);
  if (out.run_claimed || out.ended) {
    // The run ends by itself, or the fatal-error report ends it.
    out.guard.unlock();
    if (out.run_claimed) reopen_file_writes();
    return;
  }
  out.ended = true;
  end_run(!out.broken);
}

void write_stdout_at_limit(std::string_view text) {
  write_whole(text, Clock::now() + kLimitWriteWait);
}

}  // namespace kestrovan::platform
