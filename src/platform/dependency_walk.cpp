/*
 * Lists every DLL that a Windows library's import directories lead to, and where the search order
 * would take each one from. All file access goes through a FileProbe, so the walk can run over an
 * in-memory tree. walk_dll_dependencies reads the library's own imports and passes them to a
 * Walker only when the library's header matches the program's bitness. locate_dll decides each
 * DLL's state folder by folder. One Walker keeps a single seen list across two passes: a
 * depth-first walk of the load-time imports, then walk_later over the delay-loaded names collected
 * along the way, so entries come out in that order.
 */
#include "platform/dependency_walk.h"

#include <algorithm>
#include <array>

#include "platform/pe_imports.h"

namespace kestrovan::platform {

namespace {

// The size check comes first so substr never reads past name. The comparison then ignores letter
// case, as DLL names do.
bool starts_with_ignoring_case(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && same_dll_name(name.substr(0, prefix.size()), prefix);
}

bool api_set(std::string_view name) {
  return starts_with_ignoring_case(name, "api-ms-") || starts_with_ignoring_case(name, "ext-ms-");
}

// The runtimes of Visual C++ 2005 and 2008, which Windows loads from its
// side-by-side store.
bool side_by_side(std::string_view name) {
  // Only whole names match, so msvcr100.dll or msvcr120.dll can still be kNotFound.
  static constexpr std::array<std::string_view, 12> kNames = {
      "msvcr80.dll", "msvcp80.dll", "msvcm80.dll", "msvcr90.dll", "msvcp90.dll", "msvcm90.dll",
      "atl80.dll",   "atl90.dll",   "mfc80.dll",   "mfc80u.dll",  "mfc90.dll",   "mfc90u.dll"};
  return std::any_of(kNames.begin(), kNames.end(),
                     [&](std::string_view known) { return same_dll_name(known, name); });
}

// Any value other than 64 counts as 32-bit.
LibraryHeader own_header(unsigned program_bits) {
  return program_bits == 64 ? LibraryHeader::k64Bit : LibraryHeader::k32Bit;
}

// One DLL still to be looked at.
struct Pending {
  std::string name, importer;
  bool at_load;
};

// Writes straight into the caller's DependencyWalk, and it also holds references to order and
// probe, so all three must outlive it.
class Walker {
 public:
  Walker(const DllSearchOrder& order, unsigned program_bits, const FileProbe& probe,
         DependencyWalk& walk)
      : order_(order), bits_(program_bits), probe_(probe), walk_(walk) {}

  void mark_seen(const std::string& name) { seen_.push_back(name); }

  // Walks depth-first from `start`, those first; delay-loaded imports met
  // on the way are kept for later().
  void walk(std::vector<Pending> start) {
    // The stack pops from its back, so reversing makes the first import come off first. For
    // example, {KERNEL32, libsapucum, MSVCR120} is looked at in that order.
    std::reverse(start.begin(), start.end());
    std::vector<Pending> stack = std::move(start);
    while (!stack.empty()) {
      Pending next = std::move(stack.back());
      stack.pop_back();
      // Names are checked when popped rather than when pushed, so one DLL may be on the stack
      // twice. Its first pop wins and fixes imported_by.
      if (seen(next.name)) continue;
      // The limit is checked before a name is marked, so at most kDependencyWalkLimit entries are
      // listed. Setting cut also ends walk_later's loop.
      if (walk_.entries.size() >= kDependencyWalkLimit) {
        walk_.cut = true;
        return;
      }
      mark_seen(next.name);
      DependencyEntry entry = look_for(next);
      // Only DLLs found outside Windows' folders are opened. kOtherBitness and kNoLibrary entries
      // add nothing, so their imports stay unlisted.
      if (entry.state == DependencyState::kFound && !entry.in_system_folder) {
        PeImports imports = read_pe_imports(probe_.read(entry.path, kImageReadLimit));
        entry.imports_complete = imports.complete;
        // The importer is the last part of the found path, which locate_dll builds as folder plus
        // the name as imported, so it keeps the importer's own spelling.
        const std::string importer = dll_file_name(entry.path);
        // Pushed in reverse so the first import is popped next. Each import inherits next.at_load,
        // so a whole branch under a delay-loaded DLL stays false.
        for (auto name = imports.imported.rbegin(); name != imports.imported.rend(); ++name) {
          stack.push_back({*name, importer, next.at_load});
        }
        for (const std::string& name : imports.delay_loaded)
          later_.push_back({name, importer, false});
      }
      walk_.entries.push_back(std::move(entry));
    }
  }

  // What only delay-loaded imports lead to, after all that is loaded with
  // the library.
  void walk_later() {
    // A round can gather new delay-loaded names from the DLLs it finds, so the loop repeats until
    // none are left or the walk is cut.
    while (!later_.empty() && !walk_.cut) {
      std::vector<Pending> pending = std::move(later_);
      later_.clear();
      for (Pending& p : pending) p.at_load = false;
      walk(std::move(pending));
    }
  }

  // Called for the library's own delay-loaded imports before walk, so they wait behind every
  // load-time entry.
  void keep_for_later(const std::vector<std::string>& names, const std::string& importer) {
    for (const std::string& name : names) later_.push_back({name, importer, false});
  }

 private:
  bool seen(const std::string& name) const {
    return std::any_of(seen_.begin(), seen_.end(),
                       [&](const std::string& known) { return same_dll_name(known, name); });
  }

  DependencyEntry look_for(const Pending& pending) const {
    DependencyEntry entry = locate_dll(pending.name, order_, bits_, probe_);
    entry.imported_by = pending.importer;
    entry.at_load = pending.at_load;
    return entry;
  }

  const DllSearchOrder& order_;
  const unsigned bits_;
  const FileProbe& probe_;
  DependencyWalk& walk_;
  std::vector<std::string> seen_;
  std::vector<Pending> later_;
};

}  // namespace

// For example, "C:\sap\libsapucum.dll" gives "libsapucum.dll"; a path with no separator comes back
// whole.
std::string dll_file_name(const std::string& path) {
  std::size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? path : path.substr(last + 1);
}

DependencyEntry locate_dll(const std::string& name, const DllSearchOrder& order,
                           unsigned program_bits, const FileProbe& probe) {
  DependencyEntry entry;
  entry.name = name;
  // API-set names return before any file is probed, with an empty path and the kNone remedy.
  if (api_set(name)) {
    entry.state = DependencyState::kApiSet;
    return entry;
  }
  const LibraryHeader own = own_header(program_bits);
  const DllSearchFolder* passed_over = nullptr;
  for (const DllSearchFolder& place : order) {
    // Order folders end in their separator, so plain concatenation gives the path.
    const std::string path = place.folder + name;
    if (!probe.exists(path)) continue;
    LibraryHeader header = library_header_of(probe.read(path, kLibraryHeaderReadLimit));
    // A file that is no library ends the search as a match does, so a damaged copy beside the
    // library hides a good one on PATH.
    if (header == own || header == LibraryHeader::kNoWindowsLibrary) {
      entry.state = header == own ? DependencyState::kFound : DependencyState::kNoLibrary;
      entry.path = path;
      entry.in_system_folder = place.system;
      if (header != own) entry.remedy = remedy_for(name);
      if (passed_over) entry.passed_over = passed_over->folder + name;
      return entry;
    }
    if (!passed_over) passed_over = &place;
  }
  // Reached when no folder held a usable file or a no-library file. Because side-by-side names are
  // tested only after this, a 32-bit msvcr80.dll found in some folder is kOtherBitness rather than
  // kSideBySide.
  if (passed_over) {
    entry.state = DependencyState::kOtherBitness;
    entry.path = entry.passed_over = passed_over->folder + name;
    entry.in_system_folder = passed_over->system;
    entry.remedy = remedy_for(name);
  } else if (side_by_side(name)) {
    entry.state = DependencyState::kSideBySide;
  } else {
    entry.state = DependencyState::kNotFound;
    entry.remedy = remedy_for(name);
  }
  return entry;
}

DependencyRemedy remedy_for(std::string_view name) {
  // Any other name, msvcr110.dll included, gets kSdkLibFolder.
  if (same_dll_name(name, "msvcr120.dll") || same_dll_name(name, "msvcp120.dll")) {
    return DependencyRemedy::kVisualCpp2013Runtime;
  }
  return DependencyRemedy::kSdkLibFolder;
}

DependencyWalk walk_dll_dependencies(const std::string& library_path, const DllSearchOrder& order,
                                     unsigned program_bits, const FileProbe& probe) {
  DependencyWalk walk;
  PeImports imports = read_pe_imports(probe.read(library_path, kImageReadLimit));
  walk.library_header = imports.header;
  walk.library_imports_complete = imports.complete;
  // A library of the other bitness, or no library at all, yields its header and no entries, so the
  // caller can tell why nothing was walked.
  if (imports.header != own_header(program_bits)) return walk;
  const std::string library = dll_file_name(library_path);
  Walker walker(order, program_bits, probe, walk);
  // Marking the library as seen keeps an import back to it (b.dll importing sapnwrfc.dll) from
  // becoming an entry.
  walker.mark_seen(library);
  walker.keep_for_later(imports.delay_loaded, library);
  std::vector<Pending> start;
  for (const std::string& name : imports.imported) start.push_back({name, library, true});
  walker.walk(std::move(start));
  walker.walk_later();
  return walk;
}

const DependencyEntry* first_load_failure(const DependencyWalk& walk) {
  for (const DependencyEntry& entry : walk.entries) {
    // Delay-loaded, kFound, kApiSet and kSideBySide entries are never returned. Entries are
    // checked in the walk's order, so the first depth-first failure wins.
    if (entry.at_load && (entry.state == DependencyState::kNotFound ||
                          entry.state == DependencyState::kOtherBitness ||
                          entry.state == DependencyState::kNoLibrary)) {
      return &entry;
    }
  }
  return nullptr;
}

bool walk_lists(const DependencyWalk& walk, std::string_view name) {
  return std::any_of(walk.entries.begin(), walk.entries.end(),
                     [&](const DependencyEntry& entry) { return same_dll_name(entry.name, name); });
}

}  // namespace kestrovan::platform
