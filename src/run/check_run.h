// "Kestrovan --check NAME [options]": everything a run does before its
// logon, shown line by line for the administrator, without logging on (no
// failed logon can lock the SAP user) and without writing any file:
//
//   the settings file and host kind, the RFC library (loaded and bound as a
//   run binds it), the working directory (where the library's error log
//   goes), every place the profile search tried and the one it took, then
//   the systems as run/check_system.h shows them: the profile's fields, the
//   logon plan and the library's review of it, the refusal memory,
//   SapSim.ini for the built-in library. A "Warning" line follows the
//   working directory, the per-destination file and SapSim.ini when others
//   than administrators may write to them. What a run passes over without a
//   word has lines of its own: "Ignored setting" (a line of Kestrovan.ini),
//   "Profile value" (trailing blanks, a value below its field's minimum),
//   "Listing line" (a line that looks like a listing line but adds no
//   system) and "Redirection" (a 32-bit sensor working in System32).
//
// The result line says what a run would do (run/check_report.h): log on
// (with the caveats the check found), stop before its logon, or fail (the
// built-in library without SapSim.ini; a listing whose every system would
// fail). Exit code 0 when a run would log on, 2 when it would not or would
// fail.
#pragma once

#include <string>
#include <vector>

namespace kestrovan {

// `arguments`: the program path, then NAME and the options, as a run gets
// them (without "--check").
int run_check(const std::vector<std::string>& arguments);

}  // namespace kestrovan
