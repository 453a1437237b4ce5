/*
 * Captures system-log lines through a sink and checks that an event is logged only after the log
 * was opened with the syslog flag and only when its own options hold that flag, in either letter
 * case.
 */
#include "rfc/diagnostics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace kestrovan {
namespace {

// Global so that the plain function `collect` can serve as the sink.
std::vector<std::string> logged;
void collect(std::string_view line) { logged.emplace_back(line); }

TEST(TraceEvent, OnlyWithSyslogOption) {
  platform::set_system_log_sink(collect);
  logged.clear();
  // Its options carry the flag, but the log is not open yet, so the expected list holds no line
  // for it.
  trace_event(parse_run_options(",SYSLOG"), 0, "program started", "x");  // log not yet open
  open_trace_streams(parse_run_options("no option"));
  trace_event(parse_run_options("no option"), 0, "program started", "x");
  open_trace_streams(parse_run_options("a,syslog"));
  trace_event(parse_run_options("a,syslog"), 0, "program started", "/opt/Kestrovan");
  trace_event(parse_run_options("a,syslog"), 3, "RfcCall called", "");
  trace_event(parse_run_options("a"), 3, "RfcReceive called", "");
  platform::set_system_log_sink(nullptr);
  EXPECT_EQ(logged,
            (std::vector<std::string>{"0 program started /opt/Kestrovan", "3 RfcCall called "}));
}

}  // namespace
}  // namespace kestrovan
