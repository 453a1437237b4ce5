// Standard output and the three ways a run ends. Each ending claims the end
// of the output, and the first claim wins, once for the whole process:
//   - the run driver, with its final document (claim_stdout_for_run); it then
//     returns its exit code from main;
//   - the RFC error handler, with its report (end_stdout_for_abort); it then
//     ends the process with exit code 1;
//   - the time limit, from its watchdog thread (end_stdout_at_limit): its
//     ending prints the limit's document and ends the process with exit
//     code 2.
// Once the output has ended, every further write or claim waits for the end
// of the process, so that nothing follows the document that ended it.
//
// Once a global run's XML document is open (write_document_opening), an
// ending closes it with its error lines instead of printing a document of its
// own.
//
// A write that fails (a full device, a reader gone, a non-blocking pipe that
// stays full past the time limit) breaks standard output for good: that write
// and every later one report failure and write nothing, so that a run can
// tell that its document did not leave whole.
//
// The time limit's and the fatal-error report's endings first let a file the
// run is writing whole be finished (platform/file_write_hold.h).
//
// A parallel global run may hold a fatal RFC error until the turns before the
// failing one are reported: it sets the abort gate, which the error handler
// passes before it reports.
//
// The fatal-error report leaves as plain lines unless the run has set the
// abort form, which puts the lines into the host's document.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace kestrovan::platform {

// How long the time limit waits for a write in progress.
inline constexpr std::chrono::milliseconds kLimitWriteWait{1000};

// Writes `text` whole to standard output. POSIX: write(2) on descriptor 1,
// partial writes and interruptions retried; a non-blocking pipe that is full
// is waited for, but never past the time limit (bound_writes_by). Windows:
// the C library's standard output in text mode, so "\n" leaves as CR LF.
// Writes from several threads never interleave. `written`, when given, is
// called once the text is out whole, before the time limit can end the
// output. False when the text (or an earlier one) could not be written.
bool write_stdout(std::string_view text, void (*written)() = nullptr);

// Writes the opening of a global run's document. With `closed_by_ending`
// (the XML forms) the document counts as open from the moment the opening is
// out whole: an ending then closes it. False when it could not be written.
bool write_document_opening(std::string_view text, bool closed_by_ending);

// A global run's XML document is open: an ending closes it.
bool document_open();

// The run claims the end of standard output; it waits for the end of the
// process instead when the time limit or a fatal-error report came first.
// A global run's document counts as closed from then on: the run's final
// document closes it. False when the run had already claimed it.
bool claim_stdout_for_run();

// Sets the gate the fatal-error report passes first (null: none).
using AbortGate = void (*)();
void set_abort_gate(AbortGate gate);

// Called by the fatal-error report before it builds its report, on the
// failing thread: waits in the gate when one is set.
void pass_abort_gate();

// The form the fatal-error report takes: the text to print for the report's
// plain lines, given whether a global run's XML document is open (the form
// then closes it). Null: the plain lines as they are.
using AbortForm = std::string (*)(std::string_view report, bool document_open);
void set_abort_form(AbortForm form);

// The fatal-error report ends standard output with `report` in the abort
// form, once: a second report, or one after the time limit's document, waits
// for the end of the process instead. The caller then ends the process.
void end_stdout_for_abort(std::string_view report);

// Writes that wait for a full non-blocking pipe wait no longer than
// `deadline`, the time limit's. Once a process.
void bound_writes_by(std::chrono::steady_clock::time_point deadline);

// The time limit's ending, called with the writers' lock held. `can_write`:
// no write is stuck, so the ending may write its document (with
// write_stdout_at_limit). It must end the process.
using LimitEnding = void (*)(bool can_write);

// Called on the watchdog thread when the limit passes: takes the writers'
// lock (so a write in progress ends first and nothing is half printed) and
// calls `end_run`, which ends the process, unless the run or a fatal-error
// report has claimed the end of the output; then it returns. A write blocked
// for good (a pipe that nobody reads) holds that lock: after kLimitWriteWait
// `end_run` is called without it, with `can_write` false.
void end_stdout_at_limit(LimitEnding end_run);

// For the limit's ending: writes `text` whole to standard output, waiting for
// a full non-blocking pipe at most kLimitWriteWait.
void write_stdout_at_limit(std::string_view text);

}  // namespace kestrovan::platform
