// Where Windows looks for a DLL that a library needs, in its order, as the
// sensor sets up the search (shared_library.h): the library is loaded with
// the altered search path and its folder as the process's DLL directory,
// and the working directory is out of the search.
//
// - A DLL of the library's import directory, and of theirs in turn, is
//   looked for when the library is loaded: in the library's folder, then in
//   the system folder, the 16-bit system folder, the Windows folder and
//   PATH's folders. The executable's folder is not searched then: the
//   altered search puts the library's folder in its place.
// - A DLL the library loads later by bare name (as libsapucum loads ICU)
//   goes through the standard search: the executable's folder, the DLL
//   directory (the library's folder), then the same folders.
//
// Before any folder Windows takes a DLL already loaded under that name, one
// of its known DLLs or an API set; dependency_walk.h deals with those.
// Pure functions except windows_dll_folders(); safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrovan::platform {

struct DllSearchFolder {
  std::string folder;   // absolute, ending in its separator
  bool system = false;  // one of Windows' own folders
};
using DllSearchOrder = std::vector<DllSearchFolder>;

struct WindowsDllFolders {
  // The system folder, the 16-bit system folder, the Windows folder.
  std::vector<std::string> system;
  // Where a 32-bit program's system folder lies on 64-bit Windows
  // (SysWOW64, as a loaded library's path names it): Windows' own as well,
  // but no place of its own in the search.
  std::vector<std::string> system_alias;
  // PATH's absolute folders, in order.
  std::vector<std::string> path;
};

// The running system's folders, each ending in '\'; empty lists elsewhere
// than on Windows.
WindowsDllFolders windows_dll_folders();

// The absolute folders of the PATH value `path`, in order, each ending in
// '\': split at ';', surrounding quotes taken off, relative and empty
// entries left out (Windows would take them from the working directory).
std::vector<std::string> absolute_path_folders(std::string_view path);

// Whether `path` is an absolute Windows path: "C:\...", "\\server\..." or
// "\...", with either slash.
bool absolute_windows_path(std::string_view path);

// The folder of the file `path`, up to and with its last '\' or '/'; empty
// when it has none.
std::string dll_folder_of(const std::string& path);

// The order for the DLLs the library in `library_folder` needs when it is
// loaded. Each folder once (ASCII letter case aside), at its first place;
// a folder counts as the system's when it is one of `folders.system` or
// `folders.system_alias`.
DllSearchOrder import_search_order(const std::string& library_folder,
                                   const WindowsDllFolders& folders);

// The order for a DLL the library loads later by bare name.
DllSearchOrder bare_name_search_order(const std::string& executable_folder,
                                      const std::string& library_folder,
                                      const WindowsDllFolders& folders);

}  // namespace kestrovan::platform
