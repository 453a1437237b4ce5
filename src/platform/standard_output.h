// Standard output, written whole and checked, and the end of it, which one of
// three claims once for the whole process:
//   - the run, with its final document; from then on it ends by itself;
//   - the fatal-error report, which then ends the process;
//   - the time limit, which writes its document and ends the process.
// After the output has ended, every further write waits for the end of the
// process, so that nothing follows the document that ended it.
//
// A write that fails (a full device, a reader gone, a non-blocking pipe that
// stays full past the time limit) breaks standard output for good: that write
// and every later one report failure and write nothing, so that a run can
// tell that its document did not leave whole.
//
// The time limit is a watchdog thread, on every platform: it sleeps until the
// limit, takes the writers' lock (so a write in progress ends first and
// nothing is half printed) and ends the run. A write blocked for good (a pipe
// that nobody reads) holds that lock; the watchdog waits for it only
// kLimitWriteWait and then ends the process without a document.
#pragma once

#include <chrono>
#include <string_view>

namespace kestrovan::platform {

// How long the time limit waits for a write in progress.
inline constexpr std::chrono::milliseconds kLimitWriteWait{1000};

// Writes `text` whole to standard output. POSIX: write(2) on descriptor 1,
// partial writes and interruptions retried; a non-blocking pipe that is full
// is waited for, but never past the time limit (when one is armed). Windows:
// the C library's standard output in text mode, so "\n" leaves as CR LF.
// Writes from several threads never interleave. `written`, when given, is
// called once the text is out whole, before the time limit can end the
// output. False when the text (or an earlier one) could not be written.
bool write_stdout(std::string_view text, void (*written)() = nullptr);

// The run claims the end of standard output; it waits for the end of the
// process instead when the time limit or a fatal-error report came first.
// False when the run had already claimed it.
bool claim_stdout_for_run();

// The fatal-error report ends standard output with `text`, once: a second
// report, or one after the time limit's document, waits for the end of the
// process instead.
void end_stdout_for_abort(std::string_view text);

// The time limit's ending, called on the watchdog thread with the writers'
// lock held. `can_write`: no write is stuck, so the ending may write its
// document (with write_stdout_at_limit). It must end the process.
using LimitEnding = void (*)(bool can_write);

// Arms the time limit, once a process: at `deadline`, unless the run or a
// fatal-error report has claimed the end of the output, `end_run` is called.
void arm_time_limit(std::chrono::steady_clock::time_point deadline, LimitEnding end_run);

// For the ending: writes `text` whole to standard output, waiting for a full
// non-blocking pipe at most kLimitWriteWait.
void write_stdout_at_limit(std::string_view text);

}  // namespace kestrovan::platform
