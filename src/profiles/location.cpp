/*
 * Decides which file a run opens and in which folder. resolve_profile_name turns the argument into
 * a name and a folder part and spots the global listing. locate_profile picks the run kind, then
 * either opens the name in the given folder or hands the bare name to search_prtg_folder. That
 * search sees the file system only through a FileProbe's can_open and read_lines. It reads the
 * path file, falls back to fixed installation folders, and accepts only a folder ending in ExeXml.
 */
#include "profiles/location.h"

#include "common/text.h"
#include "platform/line_reader.h"
#include "platform/platform.h"

namespace kestrovan {

namespace {

constexpr std::string_view kDefaultExtension = ".P00";
constexpr std::string_view kGlobalName = "GLOBAL.P00";
constexpr std::string_view kGlobalListing = "SAP Tallisan.Gbl";
constexpr std::string_view kProfileIndex = "Tallisan.Prf";
constexpr std::size_t kExtensionWidth = 4;  // the dot and three characters

std::string with_separator(std::string_view folder, char separator) {
  return replace_all(folder, '\\', separator);
}

// A folder line starts with the separator, has a drive colon second, or has the separator third,
// as in "\Tools", "E:Tools" and "..\Tools".
bool names_folder(const std::string& line, char separator) {
  return (line.size() > 0 && line[0] == separator) || (line.size() > 1 && line[1] == ':') ||
         (line.size() > 2 && line[2] == separator);
}

bool ends_in_exexml_folder(const std::string& folder, char separator) {
  constexpr std::string_view kExeXml = "EXEXML";
  // Needs the trailing separator and at least seven characters. For example, "D:\Sensors\exexml\"
  // yields "exexml", which upper-cases to EXEXML.
  if (folder.size() < kExeXml.size() + 1 || folder.back() != separator) return false;
  return to_upper(folder.substr(folder.size() - kExeXml.size() - 1, kExeXml.size())) == kExeXml;
}

// The PRTG folder search; sets the folder in which the profile opens.
Failure search_prtg_folder(const std::string& name, const FileProbe& probe, char separator,
                           std::string& folder) {
  // Cleared first, so without a path file the profile is probed by its bare name in the working
  // directory.
  folder.clear();
  if (FileLines lines = probe.read_lines(prtg_path_file_name(), kPathFileLineLimit)) {
    if (lines.too_large) {
      return "Error 1009: Path file " + prtg_path_file_name() + " is larger than " +
             platform::size_limit_text(kPathFileLimit) + "...";
    }
    for (const std::string& line : lines.lines) {
      // Each folder line replaces the one before it, so the last folder line wins.
      std::string path(without_quotes(line));
      if (names_folder(path, separator)) folder = path;
    }
    // Without a folder line the empty folder becomes the lone separator, which is the root.
    if (folder.empty() || folder.back() != separator) folder.push_back(separator);
    std::string below_prtg =
        with_separator("PRTG Network Monitor\\Custom Sensors\\ExeXml\\", separator);
    std::string below_folder = with_separator("Custom Sensors\\ExeXml\\", separator);
    // Both descents are tried in turn: first the installation layout below the folder, then an
    // ExeXml folder below the result. Each descent is kept only when the profile opens there.
    if (probe.can_open(folder + below_prtg + name)) folder += below_prtg;
    if (probe.can_open(folder + below_folder + name)) folder += below_folder;
    if (!probe.can_open(folder + name)) return profile_missing_message(name);
  }
  // A profile in the working directory alone is in the wrong place; but when
  // PRTG starts the sensor in its own ExeXml folder, the same profile is
  // found below the installation folder as well, and is taken from there.
  bool in_folder = probe.can_open(folder + name);
  // The fixed folders are searched when the profile was not opened or its folder is not an ExeXml
  // folder. They are tried in prtg_fixed_folders order, and the first one that opens wins.
  if (!in_folder || !ends_in_exexml_folder(folder, separator)) {
    for (const std::string& fixed : prtg_fixed_folders(separator)) {
      if (probe.can_open(fixed + name)) {
        folder = fixed;
        in_folder = true;
        break;
      }
    }
    // A profile found outside ExeXml and in no fixed folder keeps its folder here. It is refused
    // below with the path-usage message rather than Error 1002.
    if (!in_folder) return profile_missing_message(name);
  }
  if (!ends_in_exexml_folder(folder, separator)) return "Sorry, invalid Path-Usage...";
  return std::nullopt;
}

}  // namespace

std::string profile_missing_message(const std::string& what) {
  return "Error 1002: Profile " + what + " is missing...";
}

// Always in backslash form, whatever separator the caller uses.
std::string prtg_path_file_name() { return "C:\\PRTG_Path.Txt"; }

std::vector<std::string> prtg_fixed_folders(char separator) {
  return {
      with_separator("\\Programme\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\", separator),
      with_separator("\\Program Files\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\", separator),
      with_separator("\\Program Files (x86)\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\",
                     separator)};
}

FileProbe real_file_probe() {
  FileProbe probe;
  probe.can_open = [](const std::string& path) { return platform::can_open(path); };
  probe.read_lines = [](const std::string& path, std::size_t max_chars) {
    FileLines lines;
    std::FILE* file = platform::open_for_reading(path);
    if (!file) return lines;
    lines.found = true;
    platform::TextLines text(file, kPathFileLimit);
    // A file beyond kPathFileLimit comes back found and too_large, with no lines.
    std::fclose(file);
    lines.too_large = text.too_large();
    std::string line;
    while (text.next(max_chars, line)) lines.lines.push_back(line);
    return lines;
  };
  return probe;
}

ResolvedName resolve_profile_name(const std::string& argument, bool item_mode, char separator) {
  std::string name = item_mode ? std::string(kProfileIndex) : argument;
  // Only a dot fourth from the end counts as an extension, so "PRD.X" becomes "PRD.X.P00" and ""
  // becomes ".P00".
  if (name.size() < kExtensionWidth || name[name.size() - kExtensionWidth] != '.') {
    name += kDefaultExtension;
  }
  ResolvedName resolved;
  std::size_t last = name.rfind(separator);
  // A separator at position 0 is not split off, so "\PRD" stays whole in the name as "\PRD.P00".
  if (last != std::string::npos && last != 0) {
    resolved.folder = name.substr(0, last + 1);
    resolved.name = name.substr(last + 1);
  } else {
    resolved.name = name;
  }
  // Compared after ".P00" is appended and the name upper-cased, so "global" and "D:\Any\Global"
  // both become the listing, and any folder is kept.
  if (to_upper(resolved.name) == kGlobalName) {
    resolved.name = kGlobalListing;
    resolved.global_listing = true;
  }
  return resolved;
}

Failure locate_profile(const std::string& argument, const RunOptions& options, bool item_mode,
                       HostKind host, const FileProbe& probe, ProfileLocation& location,
                       char separator) {
  ResolvedName resolved = resolve_profile_name(argument, item_mode, separator);
  location.profile_name = resolved.name;
  // In item mode the name is always the index, so global_listing is false there.
  location.run_kind = item_mode                 ? RunKind::kGlobalItemMode
                      : resolved.global_listing ? RunKind::kGlobalListingMode
                                                : RunKind::kSingleProfile;
  // With "@", or for a host kind outside the PRTG folder rule, the folder from the argument is
  // used and the message names the full path. Otherwise that folder is dropped and only the name
  // is searched for.
  if (!host_kind_traits(host).profile_in_prtg_folder || options.at_sign) {
    location.profile_directory = resolved.folder;
    if (!probe.can_open(location.path())) return profile_missing_message(location.path());
    return std::nullopt;
  }
  return search_prtg_folder(resolved.name, probe, separator, location.profile_directory);
}

}  // namespace kestrovan
