// The run's own time limit ("Timeout=" in Kestrovan.ini), so that the sensor
// ends with a document that names the system before the host kills it.
//
// The limit counts from the start of the process. If the run has not claimed
// the end of its output by then (with its final document), the limit waits
// for a write in progress to end, prints Error 1050 (no answer within the
// limit, naming the subject) as run_ending.h ends a run (closing a global
// run's XML document that is already open), writes a trace line to the
// system log when it is open, and ends the process with exit code 2 — also
// while the RFC library is blocked in a call that does not return. Nothing is
// written after it; Dev_Rfc.Trc stays.
//
// It is a watchdog thread (platform/watchdog.h), whatever signals the process
// has blocked; the thread may lock and allocate like any other. Which ending
// comes first, the limit's or another, platform/output_claims.h decides.
#pragma once

#include <chrono>
#include <string>

namespace kestrovan {

// Arms the limit, once a process, for `seconds` after `started`. From then
// on the limit may end the process, from its own thread.
void start_time_limit(unsigned seconds, std::chrono::steady_clock::time_point started,
                      const std::string& subject);

// What the limit's message names from now on: the profile name, then the
// destination; in a global run the profile of the system in its turn.
void name_time_limit_subject(const std::string& subject);

// The document the limit prints if it passes now: Error 1050, "No answer
// within N s from " + subject + "...". Only once armed.
std::string time_limit_document();

}  // namespace kestrovan
