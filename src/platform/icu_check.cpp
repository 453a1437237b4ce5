#include "platform/icu_check.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "platform/library_header.h"
#include "platform/pe_imports.h"

namespace kestrovan::platform {

namespace {

// A file name of an ICU library: prefix, version number, suffix.
struct Naming {
  std::string_view prefix, suffix;
  std::string name(const std::string& version) const {
    return std::string(prefix) + version + std::string(suffix);
  }
};

constexpr std::size_t kParts = 3;  // common, i18n, data
constexpr std::size_t kShortestVersion = 2, kLongestVersion = 3;

constexpr std::array<Naming, kParts> kWindowsNames = {
    {{"icuuc", ".dll"}, {"icuin", ".dll"}, {"icudt", ".dll"}}};
// Both namings of each part: the usual one, then that of some patch levels.
constexpr std::array<std::array<Naming, 2>, kParts> kLinuxNames = {{
    {{{"libicuuc.so.", ""}, {"libicuuc", ".so"}}},
    {{{"libicui18n.so.", ""}, {"libicui18n", ".so"}}},
    {{{"libicudata.so.", ""}, {"libicudata", ".so"}}},
}};
constexpr std::string_view kWindowsDecnumber = "libicudecnumber.dll";
constexpr std::string_view kLinuxDecnumber = "libicudecnumber.so";

// The version number in `name` when it is `naming`'s: 2 or 3 digits.
std::string version_in(std::string_view name, const Naming& naming, bool ignore_case) {
  auto same = [&](std::string_view a, std::string_view b) {
    return ignore_case ? same_dll_name(a, b) : a == b;
  };
  const std::size_t fixed = naming.prefix.size() + naming.suffix.size();
  if (name.size() < fixed + kShortestVersion || name.size() > fixed + kLongestVersion) return {};
  if (!same(name.substr(0, naming.prefix.size()), naming.prefix) ||
      !same(name.substr(name.size() - naming.suffix.size()), naming.suffix)) {
    return {};
  }
  std::string_view digits = name.substr(naming.prefix.size(), name.size() - fixed);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {};
  }
  return std::string(digits);
}

// Versions in numeric order: a longer number is the higher one.
struct VersionOrder {
  bool operator()(const std::string& a, const std::string& b) const {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  }
};

// The candidate files of one version: per part, the names to look for.
using Candidates = std::array<std::vector<std::string>, kParts>;

// Looks for one file name in every folder; the finding per name.
using Locate = std::function<IcuFile(const std::string& name)>;

// The highest version found complete; else the one with the most of its
// files found, the higher on a tie. Placeholder names when there is none.
IcuFinding choose(const std::map<std::string, Candidates, VersionOrder>& versions,
                  const Locate& locate, const std::array<std::string, kParts>& placeholders) {
  IcuFinding best;
  std::size_t best_found = 0;
  for (const auto& [version, candidates] : versions) {  // the lowest first: later ties win
    IcuFinding finding;
    finding.version = version;
    std::size_t found = 0;
    for (const std::vector<std::string>& names : candidates) {
      IcuFile chosen = locate(names.front());
      for (std::size_t i = 1; i < names.size() && chosen.state != DependencyState::kFound; ++i) {
        IcuFile other = locate(names[i]);
        if (other.state == DependencyState::kFound) chosen = other;
      }
      found += chosen.state == DependencyState::kFound;
      finding.files.push_back(chosen);
    }
    finding.complete = found == kParts;
    if (found >= best_found) {
      best = finding;
      best_found = found;
    }
  }
  if (versions.empty()) {
    for (const std::string& name : placeholders) {
      best.files.push_back({name, {}, DependencyState::kNotFound});
    }
  }
  return best;
}

}  // namespace

IcuFinding find_windows_icu(const DllSearchOrder& order, unsigned program_bits,
                            const FileProbe& probe) {
  std::map<std::string, Candidates, VersionOrder> versions;
  for (const DllSearchFolder& place : order) {
    for (const std::string& name : probe.list(place.folder)) {
      for (const Naming& naming : kWindowsNames) {
        std::string version = version_in(name, naming, true);
        if (version.empty()) continue;
        Candidates& candidates = versions[version];
        for (std::size_t part = 0; part < kParts; ++part) {
          if (candidates[part].empty())
            candidates[part].push_back(kWindowsNames[part].name(version));
        }
      }
    }
  }
  Locate locate = [&](const std::string& name) {
    DependencyEntry entry = locate_dll(name, order, program_bits, probe);
    return IcuFile{name, entry.path, entry.state};
  };
  IcuFinding finding = choose(versions, locate,
                              {kWindowsNames[0].name("<NN>"), kWindowsNames[1].name("<NN>"),
                               kWindowsNames[2].name("<NN>")});
  DependencyEntry decnumber =
      locate_dll(std::string(kWindowsDecnumber), order, program_bits, probe);
  if (decnumber.state == DependencyState::kFound) finding.decnumber_path = decnumber.path;
  return finding;
}

IcuFinding find_linux_icu(const std::vector<std::string>& folders, unsigned program_bits,
                          const FileProbe& probe) {
  std::map<std::string, Candidates, VersionOrder> versions;
  for (const std::string& folder : folders) {
    for (const std::string& name : probe.list(folder)) {
      for (const auto& namings : kLinuxNames) {
        for (const Naming& naming : namings) {
          std::string version = version_in(name, naming, false);
          if (version.empty()) continue;
          Candidates& candidates = versions[version];
          for (std::size_t part = 0; part < kParts; ++part) {
            if (!candidates[part].empty()) continue;
            // The naming of the file found first comes first.
            const bool usual = &naming == &namings[0];
            candidates[part] = {kLinuxNames[part][usual ? 0 : 1].name(version),
                                kLinuxNames[part][usual ? 1 : 0].name(version)};
          }
        }
      }
    }
  }
  // In each folder in turn: a library of the program's bitness is taken,
  // one of the other passed over, a file that is no library ends the search.
  Locate locate = [&](const std::string& name) {
    IcuFile file{name, {}, DependencyState::kNotFound};
    for (const std::string& folder : folders) {
      const std::string path = folder + name;
      if (!probe.exists(path)) continue;
      const std::string head = probe.read(path, kLibraryHeaderReadLimit);
      const bool elf = head.compare(0, 4,
                                    "\x7F"
                                    "ELF") == 0;
      const unsigned bits = elf ? library_bits_of(head) : 0;
      if (bits == program_bits || bits == 0) {
        file.state = bits == 0 ? DependencyState::kNoLibrary : DependencyState::kFound;
        file.path = path;
        return file;
      }
      if (file.path.empty()) {
        file.state = DependencyState::kOtherBitness;
        file.path = path;
      }
    }
    return file;
  };
  IcuFinding finding = choose(versions, locate,
                              {kLinuxNames[0][0].name("<NN>"), kLinuxNames[1][0].name("<NN>"),
                               kLinuxNames[2][0].name("<NN>")});
  IcuFile decnumber = locate(std::string(kLinuxDecnumber));
  if (decnumber.state == DependencyState::kFound) finding.decnumber_path = decnumber.path;
  return finding;
}

std::vector<std::string> linux_icu_folders(const std::string& library_folder,
                                           std::string_view ld_library_path) {
  std::vector<std::string> folders;
  auto add = [&](std::string folder) {
    if (folder.empty() || folder.front() != '/') return;
    if (folder.back() != '/') folder += '/';
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  };
  add(library_folder);
  std::size_t at = 0;
  while (at <= ld_library_path.size()) {
    std::size_t end = ld_library_path.find(':', at);
    if (end == std::string_view::npos) end = ld_library_path.size();
    add(std::string(ld_library_path.substr(at, end - at)));
    at = end + 1;
  }
  return folders;
}

}  // namespace kestrovan::platform
