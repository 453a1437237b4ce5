/*
 * Prints one "Library needs" line for --check for each dependency the walk lists. Each line says
 * where the dependency resolves or, when it does not, the remedy. When the library needs
 * libsapucum, ICU lines follow, and a missing ICU file becomes the returned reason a run would
 * fail. show_library_needs drives the walk; where() and show_icu() build the line text.
 */
#include "run/check_library.h"

#include "platform/dependency_reason.h"
#include "platform/library_dependencies.h"
#include "platform/library_header.h"

namespace kestrovan {

namespace {

std::string where(const platform::DependencyEntry& entry, const std::string& library) {
  using platform::DependencyState;
  // The remedy is built for every entry, but only the three failing states put it into the text.
  const std::string remedy = platform::remedy_text(entry.remedy, platform::kProgramBits, library);
  switch (entry.state) {
    case DependencyState::kFound:
      // A found entry shows its path, with " (system folder)" appended when it lies in the system
      // folder.
      return entry.path + (entry.in_system_folder ? " (system folder)" : "");
    case DependencyState::kApiSet:
    case DependencyState::kSideBySide:
      return "Windows' own";
    case DependencyState::kNotFound:
      return "not found: " + remedy;
    case DependencyState::kOtherBitness:
      return "only a library of another bitness, at " + entry.path + ": " + remedy;
    case DependencyState::kNoLibrary:
      return "no valid Windows library at " + entry.path + ": " + remedy;
  }
  // Reached only by a state the switch does not list; that entry then shows an empty place.
  return {};
}

// The ICU lines; why a run would fail when one is missing.
Failure show_icu(CheckReport& report, const platform::IcuFinding& icu, const std::string& library) {
  std::string found;
  std::string missing;
  // Each list is joined with ", ". For example, two missing files where only the first has a known
  // path give "a (p), b".
  for (const platform::IcuFile& file : icu.files) {
    if (file.state == platform::DependencyState::kFound) {
      found += (found.empty() ? "" : ", ") + file.name + " " + file.path;
    } else {
      missing += (missing.empty() ? "" : ", ") + file.name +
                 (file.path.empty() ? "" : " (" + file.path + ")");
    }
  }
  if (icu.complete) {
    report.line("ICU", "version " + icu.version + ": " + found);
  } else {
    report.line("ICU", "not found: " + missing + "; " + platform::sdk_library_remedy(library));
  }
  // The decnumber line shows whether or not the ICU set is complete.
  if (!icu.decnumber_path.empty()) report.line("ICU", "libicudecnumber " + icu.decnumber_path);
  if (icu.complete) return std::nullopt;
  // The missing names are repeated here, so the result line says which files and with which error
  // the first logon would fail.
  return "libsapucum would not find ICU (" + missing +
         "), and the first logon would fail with \"Could not open the ICU common library\" "
         "(Error 1011)";
}

}  // namespace

Failure show_library_needs(CheckReport& report, const std::string& path) {
  const platform::LibraryDependencies needs = platform::library_dependencies(path);
  const std::string library = platform::dll_file_name(path);
  for (const platform::DependencyEntry& entry : needs.walk.entries) {
    // For example, "x.dll" imported by "y.dll" and delay-loaded shows as "x.dll (for y.dll)
    // (delay-loaded)". Entries imported by the library itself, or by no named importer, get no
    // "(for ...)".
    const std::string name = entry.name +
                             (entry.imported_by == library || entry.imported_by.empty()
                                  ? ""
                                  : " (for " + entry.imported_by + ")") +
                             (entry.at_load ? "" : " (delay-loaded)");
    report.line("Library needs", name + ": " + where(entry, library));
  }
  if (needs.walk.cut) report.line("Library needs", "more than the walk lists");
  // A library without libsapucum gets no ICU lines and never fails here.
  if (!needs.needs_sapucum) return std::nullopt;
  return show_icu(report, needs.icu, library);
}

}  // namespace kestrovan
