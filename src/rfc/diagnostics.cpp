/*
 * Writes numbered RFC trace lines to the system log, which is opened, and written to, only when
 * the run options hold the syslog flag.
 */
#include "rfc/diagnostics.h"

#include "platform/platform.h"

namespace kestrovan {

void open_trace_streams(const RunOptions& options) {
  if (options.syslog) platform::open_system_log();
}

// Fields are joined by single blanks, so an empty detail still leaves a trailing blank: 3,
// "RfcCall called", "" gives "3 RfcCall called ".
std::string format_trace_event(int number, std::string_view event, std::string_view detail) {
  return std::to_string(number) + " " + std::string(event) + " " + std::string(detail);
}

void trace_event(const RunOptions& options, int number, std::string_view event,
                 std::string_view detail) {
  if (!options.syslog) return;
  platform::write_system_log(format_trace_event(number, event, detail));
}

}  // namespace kestrovan
