// What a library file needs besides itself, checked on the running system
// before it is loaded, for `--check` and for the messages of a failed
// loading: the facade over the readers and walks of this folder.
//
// - Windows: the walk of its DLLs (dependency_walk.h) in the order Windows
//   searches them when the sensor loads the library (dll_search.h).
// - Linux: the libraries it needs (elf_needed.h); the system's loader
//   names a missing one itself when the library is loaded.
// - Both: when it needs SAP's libsapucum, the ICU libraries libsapucum
//   opens later by bare name (icu_check.h), looked for as that opening
//   searches: on Windows from the executable's folder on, on Linux in the
//   library's folder and LD_LIBRARY_PATH's.
//
// Reads files and the environment; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/dependency_walk.h"
#include "platform/icu_check.h"

namespace kestrovan::platform {

struct LibraryDependencies {
  // Windows: the walk from the library; empty elsewhere.
  DependencyWalk walk;
  // Linux: the library's needed names (DT_NEEDED); empty elsewhere.
  std::vector<std::string> needed;
  // Whether the library needs libsapucum (directly, or on Windows through
  // a DLL the walk follows).
  bool needs_sapucum = false;
  // The ICU libraries, when `needs_sapucum`.
  IcuFinding icu;
};

// What brings a library of the SDK's lib folder that the library at
// `library_name` needs: on Windows every DLL of that folder beside it; on
// Linux, where a library opened by path does not make its folder
// searchable, that folder in LD_LIBRARY_PATH or registered with ldconfig.
std::string sdk_library_remedy(const std::string& library_name);

// The dependencies of the library file at `library_path` (a full path, as
// shared_library_file() gives it or as it is loaded) for this program's
// bitness.
LibraryDependencies library_dependencies(const std::string& library_path);

}  // namespace kestrovan::platform
