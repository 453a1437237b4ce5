// The sensor's exit codes, one per way a run ends (platform/output_claims.h
// decides which ending comes first).
#pragma once

namespace kestrovan {

// The run driver printed a completed run's document.
inline constexpr int kExitDone = 0;
// The RFC error handler printed its report and ended the process.
inline constexpr int kExitRfcError = 1;
// A failure reported by an error document: by the run driver, or by the time
// limit, which ends the process itself.
inline constexpr int kExitReportedFailure = 2;

}  // namespace kestrovan
