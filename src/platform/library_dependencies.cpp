/*
 * Builds the dependency report of a library file for the running system. On Windows it walks the
 * library's DLLs; on Linux it reads the library's own needed names. In both cases it runs the ICU
 * search only when libsapucum is among them.
 */
#include "platform/library_dependencies.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dependency_reason.h"
#include "platform/dll_search.h"
#include "platform/elf_needed.h"
#include "platform/library_header.h"
#include "platform/platform.h"
#include "platform/system_file_probe.h"

namespace kestrovan::platform {

std::string sdk_library_remedy(const std::string& library_name) {
#ifdef _WIN32
  return remedy_text(DependencyRemedy::kSdkLibFolder, kProgramBits, library_name);
#else
  (void)library_name;
  return "name the SDK's lib folder in LD_LIBRARY_PATH, or register it with ldconfig";
#endif
}

LibraryDependencies library_dependencies(const std::string& library_path) {
  LibraryDependencies result;
  SystemFileProbe probe;
  const std::string library_folder = dll_folder_of(library_path);
#ifdef _WIN32
  const WindowsDllFolders folders = windows_dll_folders();
  result.walk = walk_dll_dependencies(library_path, import_search_order(library_folder, folders),
                                      kProgramBits, probe);
  result.needs_sapucum = walk_lists(result.walk, kSapUcumDll);
  if (result.needs_sapucum) {
    const std::string executable_folder = dll_folder_of(executable_path());
    result.icu = find_windows_icu(
        bare_name_search_order(executable_folder, library_folder, folders), kProgramBits, probe);
  }
#else
  // Only the library's own needed names are read, not those of its dependencies, so here
  // libsapucum counts only as a direct need, unlike in the Windows walk.
  result.needed = read_elf_needed(probe.read(library_path, kImageReadLimit)).needed;
  result.needs_sapucum = std::find(result.needed.begin(), result.needed.end(),
                                   kSapUcumSharedObject) != result.needed.end();
  if (result.needs_sapucum) {
    // An unset LD_LIBRARY_PATH is searched as an empty one, which leaves only the library's
    // folder.
    const char* search = std::getenv("LD_LIBRARY_PATH");
    result.icu = find_linux_icu(linux_icu_folders(library_folder, search ? search : ""),
                                kProgramBits, probe);
  }
#endif
  return result;
}

}  // namespace kestrovan::platform
