#include "run/time_limit.h"

#include <exception>
#include <mutex>

#include "common/exit_codes.h"
#include "platform/output_claims.h"
#include "platform/platform.h"
#include "platform/watchdog.h"
#include "rfc/diagnostics.h"
#include "run/run_ending.h"

namespace kestrovan {

namespace {

// What the limit's document names. Never destroyed: the limit may pass while
// the process ends.
struct LimitState {
  std::mutex guard;  // orders the threads that name the subject
  unsigned seconds = 0;
  std::string subject;
};

LimitState* limit_state = nullptr;

// Called on the watchdog thread, which ends the process here whatever else
// the run's threads are doing.
void end_at_limit(bool can_write) {
  try {
    if (can_write) platform::write_stdout_at_limit(time_limit_document());
    platform::write_system_log(
        format_trace_event(0, "time limit reached", std::to_string(limit_state->seconds) + " s"));
  } catch (...) {
    // Out of memory: the exit code still tells the host.
  }
  platform::end_process_now(kExitReportedFailure);
}

void at_deadline() { platform::end_stdout_at_limit(end_at_limit); }

}  // namespace

void start_time_limit(unsigned seconds, std::chrono::steady_clock::time_point started,
                      const std::string& subject) {
  if (limit_state) return;
  auto* state = new LimitState;
  state->seconds = seconds;
  state->subject = subject;
  limit_state = state;
  const auto deadline = started + std::chrono::seconds(seconds);
  platform::bound_writes_by(deadline);
  platform::start_watchdog(deadline, at_deadline);
}

void name_time_limit_subject(const std::string& subject) {
  if (!limit_state) return;
  std::lock_guard<std::mutex> lock(limit_state->guard);
  limit_state->subject = subject;
}

std::string time_limit_document() {
  std::lock_guard<std::mutex> lock(limit_state->guard);
  return ending_document("Error 1050: No answer within " + std::to_string(limit_state->seconds) +
                         " s from " + limit_state->subject + "...");
}

}  // namespace kestrovan
