#include "rfc/diagnostics.h"

#include <atomic>

#include "platform/platform.h"

namespace kestrovan {

namespace {

std::atomic<AbortGate> abort_gate{nullptr};

}  // namespace

void set_abort_gate(AbortGate gate) { abort_gate.store(gate); }

void pass_abort_gate() {
  if (AbortGate gate = abort_gate.load()) gate();
}

void open_trace_streams(const RunOptions& options) {
  if (options.syslog) platform::open_system_log();
}

std::string format_trace_event(int number, std::string_view event, std::string_view detail) {
  return std::to_string(number) + " " + std::string(event) + " " + std::string(detail);
}

void trace_event(const RunOptions& options, int number, std::string_view event,
                 std::string_view detail) {
  if (!options.syslog) return;
  platform::write_system_log(format_trace_event(number, event, detail));
}

}  // namespace kestrovan
