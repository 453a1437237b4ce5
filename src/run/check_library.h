// What --check shows of the file of the RFC library a run loads: each DLL it
// needs and where Windows would load it from (platform/dependency_walk.h),
// and, for a library that needs SAP's libsapucum, the ICU libraries that
// libsapucum opens at the first logon (platform/icu_check.h). On Linux the
// system's loader names a missing library itself when it loads the library;
// only ICU has lines there.
#pragma once

#include <string>

#include "common/failure.h"
#include "run/check_report.h"

namespace kestrovan {

// The lines for the library file at `path`. Returns why a run would fail
// although the library loads: an ICU library it would not find.
Failure show_library_needs(CheckReport& report, const std::string& path);

}  // namespace kestrovan
