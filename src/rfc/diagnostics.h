// What tells the operator what happens around the RFC library, for every
// RFC API:
//
//  - trace_event: one line per RFC step ("%d %s %s"), written to the system
//    log when the options hold ",SYSLOG" (the log is opened at start-up).
//
// The fatal-error report belongs to the API whose error handler ends the
// process (rfc/classic/fatal_error.h); the abort gate that lets a parallel
// run report the turns before a failing one first belongs to the endings
// of a run (platform/output_claims.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/run_options.h"

namespace kestrovan {

inline constexpr int kFieldLabelWidth = 15;

// Opens the system log as trace stream and abort log when the options hold
// ",SYSLOG".
void open_trace_streams(const RunOptions& options);

std::string format_trace_event(int number, std::string_view event, std::string_view detail);
void trace_event(const RunOptions& options, int number, std::string_view event,
                 std::string_view detail);

}  // namespace kestrovan
