// The DLLs a Windows library needs, and where Windows would load each from
// when the sensor loads the library (dll_search.h gives the order of the
// folders): a walk over the import directories, read from the files
// (pe_imports.h), through a file probe (file_probe.h), so that it runs on
// an in-memory tree in tests.
//
// The rules of the walk:
// - Each DLL once, whatever the letter case of its name and however many
//   import it; a cycle ends there. The library's own name counts as seen.
// - API-set names (api-ms-*, ext-ms-*) are Windows' own: no file is looked
//   for.
// - In each folder in turn: a file of the program's bitness is taken; one
//   of the other bitness (or for another processor) is passed over, as
//   Wine's loader and recent Windows' do, and named when nothing else is
//   found (and kept as `passed_over`, for loaders that stop at it); a file
//   that is no Windows library ends the search, as it ends the loader's.
// - The imports of a DLL found outside Windows' folders are followed;
//   those of Windows' own DLLs are not.
// - A Visual C++ 2005 or 2008 runtime DLL (msvcr80.dll, msvcp90.dll, ...)
//   that no folder holds is not counted missing: Windows loads it from its
//   side-by-side store through the importer's manifest.
// - DLLs loaded with the library come first, in the order a depth-first
//   walk meets them; then those that only delay-loaded imports lead to.
//
// Pure functions over the probe; safe from any thread the probe is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dll_search.h"
#include "platform/file_probe.h"
#include "platform/library_header.h"

namespace kestrovan::platform {

// The most DLLs one walk lists; SAP's library needs a few dozen, Windows'
// own included.
inline constexpr std::size_t kDependencyWalkLimit = 500;

enum class DependencyState {
  kFound,         // a DLL of the program's bitness, at `path`
  kApiSet,        // an API-set name: Windows' own, no file looked for
  kSideBySide,    // a Visual C++ 2005/2008 runtime DLL in no folder: from the side-by-side store
  kNotFound,      // in no folder
  kOtherBitness,  // only a DLL of the other bitness (or another processor), at `path`
  kNoLibrary,     // at `path` stands a file that is no Windows library: damaged or cut
};

// What brings a DLL that is missing or of the other bitness.
enum class DependencyRemedy {
  kNone,                  // the DLL is there
  kSdkLibFolder,          // every DLL of the SDK's lib folder beside the library
  kVisualCpp2013Runtime,  // Microsoft's Visual C++ 2013 runtime of the library's bitness
};

struct DependencyEntry {
  std::string name;  // as its first importer names it
  std::string path;  // where it was found; empty for kApiSet, kSideBySide, kNotFound
  DependencyState state = DependencyState::kNotFound;
  std::string imported_by;  // the file name of its first importer
  // Loaded with the library; false when only delay-loaded imports lead to
  // it (a missing one then fails a later call, not the loading).
  bool at_load = true;
  // Found in one of Windows' folders (dll_search.h): its imports are not
  // followed.
  bool in_system_folder = false;
  // The first copy of the other bitness (or another processor's) in a
  // folder searched before the one taken; empty when none was passed over.
  // For kOtherBitness the same as `path`.
  std::string passed_over;
  // False when the imports of a DLL that was followed could not be read
  // whole (pe_imports.h): the walk may lack some of them.
  bool imports_complete = true;
  DependencyRemedy remedy = DependencyRemedy::kNone;
};

struct DependencyWalk {
  // The library's own header; nothing is walked unless it is a Windows
  // library of the program's bitness.
  LibraryHeader library_header = LibraryHeader::kNoWindowsLibrary;
  // False when the library's own imports could not be read whole.
  bool library_imports_complete = true;
  std::vector<DependencyEntry> entries;
  // True when the walk stopped at kDependencyWalkLimit DLLs.
  bool cut = false;
};

// The walk from the library at `library_path` for a program of
// `program_bits` (32 or 64), its imports looked for in `order`
// (import_search_order of dll_search.h).
DependencyWalk walk_dll_dependencies(const std::string& library_path, const DllSearchOrder& order,
                                     unsigned program_bits, const FileProbe& probe);

// Where Windows would load the DLL `name` from by the rules above, for a
// program of `program_bits`, searching `order`: the entry's name, path,
// state, in_system_folder, passed_over and remedy (API-set and
// side-by-side rules included).
DependencyEntry locate_dll(const std::string& name, const DllSearchOrder& order,
                           unsigned program_bits, const FileProbe& probe);

// The remedy for the DLL `name` when it is missing or of the other
// bitness: the Visual C++ 2013 runtime for MSVCR120.dll and MSVCP120.dll,
// else the SDK's lib folder.
DependencyRemedy remedy_for(std::string_view name);

// The first DLL that keeps the library from loading: the first entry
// loaded with it that is kNotFound, kOtherBitness or kNoLibrary. Null when
// there is none.
const DependencyEntry* first_load_failure(const DependencyWalk& walk);

// Whether the walk lists the DLL `name` (letter case aside).
bool walk_lists(const DependencyWalk& walk, std::string_view name);

// The file name of `path`: what follows its last '\' or '/'.
std::string dll_file_name(const std::string& path);

}  // namespace kestrovan::platform
