// What tells the operator what happens around the RFC library, for every
// RFC API:
//
//  - trace_event: one line per RFC step ("%d %s %s"), written to the system
//    log when the options hold ",SYSLOG" (the log is opened at start-up);
//  - the abort gate: a fatal RFC error passes it before it reports, so that
//    a run whose turns run in parallel reports the turns before it first.
//
// The fatal-error report itself belongs to the API whose error handler ends
// the process (rfc/classic/fatal_error.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/run_options.h"

namespace kestrovan {

inline constexpr int kFieldLabelWidth = 15;
inline constexpr int kExitRfcError = 1;

// Opens the system log as trace stream and abort log when the options hold
// ",SYSLOG".
void open_trace_streams(const RunOptions& options);

std::string format_trace_event(int number, std::string_view event, std::string_view detail);
void trace_event(const RunOptions& options, int number, std::string_view event,
                 std::string_view detail);

// Called by a fatal-error report before it reports, on the failing thread: a
// run whose turns run in parallel lets the report wait there until the turns
// before the failing one are reported. Null: none.
using AbortGate = void (*)();
void set_abort_gate(AbortGate gate);

// Waits at the abort gate when one is set.
void pass_abort_gate();

}  // namespace kestrovan
