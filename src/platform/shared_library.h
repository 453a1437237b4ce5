// Loading a shared library at run time (a DLL on Windows, a shared object
// elsewhere) and finding its functions by name. A loaded library stays
// loaded until the process ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrovan::platform {

// SAP's RFC libraries as this system names their files: the NetWeaver RFC
// library and the classic one.
#ifdef _WIN32
inline constexpr std::string_view kSapNetWeaverLibraryFile = "sapnwrfc.dll";
inline constexpr std::string_view kSapClassicLibraryFile = "librfc32.dll";
#else
inline constexpr std::string_view kSapNetWeaverLibraryFile = "libsapnwrfc.so";
inline constexpr std::string_view kSapClassicLibraryFile = "librfccm.so";
#endif

// Whether the system's _stdcall functions may be exported under decorated
// names ("_RfcOpen@4"): true for 32-bit Windows only.
#if defined(_WIN32) && !defined(_WIN64)
inline constexpr bool kDecoratedStdcallNames = true;
#else
inline constexpr bool kDecoratedStdcallNames = false;
#endif

// Takes the working directory out of the places Windows searches for a
// library (the executable's folder, the system's folders and PATH stay),
// so that no library planted there is ever loaded. Called first thing in a
// run, before anything is loaded; elsewhere a no-op, as the system never
// searches the working directory unless LD_LIBRARY_PATH names it.
void keep_working_directory_out_of_library_search();

// Loads the library `name`:
// - a name with a folder: an absolute path as given, a relative one
//   relative to the executable's folder (never the working directory);
// - a bare name: the executable's folder first, then the system's own
//   search without the working directory (on Windows its folders looked at
//   one by one: the system folders and PATH's absolute folders), and for
//   32-bit Windows programs SAP GUI's folders below %ProgramFiles(x86)%
//   and %ProgramFiles%.
// On Windows a library loaded from a folder resolves its own dependencies,
// also those it loads later by bare name, from that folder first (it
// becomes the process's DLL directory, which keeps the working directory
// out as well). Returns null and sets `reason` to a short text when no
// library could be loaded; on Windows, for errors 126 and 193, the text
// names the DLL the library needs that is missing, of the other bitness or
// damaged, where a walk of its imports finds one (dependency_walk.h).
// `search`, when given, receives the places looked at and the file found.
struct LibrarySearch {
  // Each place looked at with its outcome ("... (found)"), in order.
  std::vector<std::string> places;
  // The file found at one of them, whether it loaded or not; empty when
  // none was found there.
  std::string found;
};
void* load_shared_library(const std::string& name, std::string& reason,
                          LibrarySearch* search = nullptr);

// The file a loaded library was loaded from, as a full path where the system
// tells it, and where it really is (on Windows the final path of the file,
// so that System32 under a 32-bit program's redirection shows as SysWOW64);
// empty when it cannot be told.
std::string shared_library_file(void* library);

// The address of the function `name` of a loaded library, null if it has none.
void* shared_library_function(void* library, const char* name);

// The same for a _stdcall function whose arguments take `argument_bytes` on
// a 32-bit stack: by its plain name and, where names may be decorated, as
// "_name@bytes" (Microsoft's compilers) or "name@bytes" (GNU's).
void* stdcall_library_function(void* library, const char* name, unsigned argument_bytes);

// Resolves that function into the pointer `slot`; false when it is missing.
template <typename Function>
bool resolve_stdcall_function(void* library, const char* name, unsigned argument_bytes,
                              Function& slot) {
  void* address = stdcall_library_function(library, name, argument_bytes);
  slot = reinterpret_cast<Function>(address);
  return address != nullptr;
}

}  // namespace kestrovan::platform
