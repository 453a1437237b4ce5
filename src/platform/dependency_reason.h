// The reason Error 1041 gives when Windows refuses to load a library with
// error 126 (a DLL it needs is missing) or 193 (one of them is of the other
// bitness, or damaged) and the dependency walk (dependency_walk.h) finds
// the DLL to blame: named, with its importer and its remedy, on one line.
// Pure functions, safe from any thread.
#pragma once

#include <string>

#include "platform/dependency_walk.h"

namespace kestrovan::platform {

// What to do about a DLL that is missing or of the other bitness, for the
// library `library_name` of `program_bits` (32 or 64):
//   "copy every DLL of the SDK's lib folder beside sapnwrfc.dll"
//   "install Microsoft's Visual C++ 2013 runtime (x64)"
// Empty for kNone.
std::string remedy_text(DependencyRemedy remedy, unsigned program_bits,
                        const std::string& library_name);

// The reason for Windows' error `code` (126 or 193) in loading the library
// `library_name`, from the first DLL of `walk` that keeps it from loading
// (first_load_failure). With none, for error 193, the first DLL loaded with
// the library of which a copy of the other bitness was passed over: a
// loader that does not pass over such copies stops there. Empty when there
// is neither. The texts, each with the code Windows gave:
//   "error 126: libsapucum.dll, which sapnwrfc.dll needs, is missing: <remedy>"
//   "error 193: libsapucum.dll, which sapnwrfc.dll needs, is not a 64-bit
//    library (<path>): <remedy>"
//   "error 193: libsapucum.dll, which sapnwrfc.dll needs, is no valid
//    Windows library (<path>): <remedy>"
std::string dependency_failure_reason(unsigned long code, const DependencyWalk& walk,
                                      const std::string& library_name, unsigned program_bits);

}  // namespace kestrovan::platform
