// The run driver: one process, one run, from the command line to the exit
// code. Exit codes: 0 a completed run, 2 every failure that is reported by an
// error document, 1 only through the RFC error handler, which ends the
// process itself, as the time limit (armed here) does with 2; see
// run/run_ending.h.
//
// "--help", "-h" or "/?" and "--version" alone print their text; "--check"
// in any place among the arguments asks for the check of the run the other
// arguments describe (run/check_run.h), which never logs on.
#pragma once

#include <string>
#include <vector>

namespace kestrovan {

int run_sensor(const std::vector<std::string>& arguments);

}  // namespace kestrovan
