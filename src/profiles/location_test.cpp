/*
 * Exercises name resolution and the PRTG folder search against FakeFiles, a set of paths with an
 * optional path file, so no PRTG installation is needed. The search helper always uses the
 * backslash separator and never item mode. The resolution table traces extension, folder and
 * global cases. The search cases cover which path-file line counts, quoted folders, the root
 * default, the fixed folders and their probe order, the errors, and the hosts and "@" option that
 * open the given path. One fixture case reads real files through real_file_probe.
 */
#include "profiles/location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "support/test_directory.h"

namespace kestrovan {
namespace {

TEST(ResolveProfileName, ExtensionFolderAndGlobal) {
  struct Row {
    std::string argument;
    bool item_mode;
    char separator;
    std::string folder, name;
    bool listing;
  };
  // "PRD.X" and "PRD.XY" show that only a dot fourth from the end counts as an extension. "\PRD"
  // keeps its leading separator in the name, and "a\b/PRD" with '/' splits only at '/'.
  const Row rows[] = {
      {"PRD", false, '\\', "", "PRD.P00", false},
      {"PRD.P01", false, '\\', "", "PRD.P01", false},
      {"PR", false, '\\', "", "PR.P00", false},
      {"", false, '\\', "", ".P00", false},
      {"PRD.X", false, '\\', "", "PRD.X.P00", false},
      {"PRD.XY", false, '\\', "", "PRD.XY.P00", false},
      {"D:\\Profiles\\PRD.P01", false, '\\', "D:\\Profiles\\", "PRD.P01", false},
      {"\\PRD", false, '\\', "", "\\PRD.P00", false},
      {"global", false, '\\', "", "SAP Tallisan.Gbl", true},
      {"GLOBAL.P00", false, '\\', "", "SAP Tallisan.Gbl", true},
      {"D:\\Any\\Global", false, '\\', "D:\\Any\\", "SAP Tallisan.Gbl", true},
      {"GLOBAL.P01", false, '\\', "", "GLOBAL.P01", false},
      {"PRD", true, '\\', "", "Tallisan.Prf", false},
      {"/etc/kestrovan/PRD", false, '/', "/etc/kestrovan/", "PRD.P00", false},
      {"a\\b/PRD", false, '/', "a\\b/", "PRD.P00", false},
  };
  for (const Row& row : rows) {
    ResolvedName resolved = resolve_profile_name(row.argument, row.item_mode, row.separator);
    EXPECT_EQ(resolved.folder, row.folder) << row.argument;
    EXPECT_EQ(resolved.name, row.name) << row.argument;
    EXPECT_EQ(resolved.global_listing, row.listing) << row.argument;
  }
}

// A file system of a few paths, seen the Windows way.
struct FakeFiles {
  // files holds the paths can_open finds. path_file holds the path file's lines, or nullopt when
  // it cannot be opened. probed records every path asked of can_open, in order.
  std::set<std::string> files;
  std::optional<std::vector<std::string>> path_file;
  bool path_file_too_large = false;
  std::vector<std::string> probed;

  FileProbe probe() {
    FileProbe probe;
    // The lambda captures this, so the FakeFiles must outlive the probe; search keeps both alive
    // for one call.
    probe.can_open = [this](const std::string& path) {
      probed.push_back(path);
      return files.count(path) > 0;
    };
    // A read of any file other than the path file fails the case.
    probe.read_lines = [this](const std::string& path, std::size_t) {
      EXPECT_EQ(path, "C:\\PRTG_Path.Txt");
      FileLines lines;
      lines.found = path_file.has_value();
      lines.too_large = path_file_too_large;
      if (path_file) lines.lines = *path_file;
      return lines;
    };
    return probe;
  }
};

struct SearchResult {
  std::optional<std::string> error;
  ProfileLocation location;
};

// The options text goes through parse_run_options, so "x@y" reaches locate_profile as parsed
// options.
SearchResult search(FakeFiles& files, const std::string& argument,
                    HostKind host = HostKind::kExexml, const std::string& options = "") {
  SearchResult result;
  result.error = locate_profile(argument, parse_run_options(options), false, host, files.probe(),
                                result.location, '\\');
  return result;
}

const std::string kBelowPrtg = "PRTG Network Monitor\\Custom Sensors\\ExeXml\\";

// Only folder lines count, and the last one wins. "C:\Old" is replaced by "D:\Tools\", "remark" is
// no folder, and the search drops the argument's own folder "X:\Ignored\".
TEST(PrtgSearch, PathFileLastFolderLineCounts) {
  FakeFiles files;
  files.path_file = std::vector<std::string>{"C:\\Old", "remark", "D:\\Tools\\"};
  files.files = {"D:\\Tools\\" + kBelowPrtg + "PRD.P00"};
  SearchResult result = search(files, "X:\\Ignored\\PRD");
  EXPECT_FALSE(result.error);
  EXPECT_EQ(result.location.profile_directory, "D:\\Tools\\" + kBelowPrtg);
  EXPECT_EQ(result.location.profile_name, "PRD.P00");
}

TEST(PrtgSearch, PathFileFolderLineKinds) {
  // A folder line starts with a backslash, has a colon second, or a backslash third.
  for (std::string line : {"\\Tools", "E:Tools", "..\\Tools"}) {
    FakeFiles files;
    files.path_file = std::vector<std::string>{line};
    // The search appends a separator to each line and descends to "Custom Sensors\ExeXml\" below
    // it, where the profile lies.
    files.files = {line + "\\Custom Sensors\\ExeXml\\PRD.P00"};
    SearchResult result = search(files, "PRD");
    EXPECT_FALSE(result.error) << line;
    EXPECT_EQ(result.location.profile_directory, line + "\\Custom Sensors\\ExeXml\\");
  }
}

TEST(PrtgSearch, PathFileFolderInDoubleQuotes) {
  // Explorer's "Copy as path" puts double quotes around the folder.
  for (std::string line : {"\"D:\\Tools\"", "\"D:\\Tools\\\"  ", " \"\\Tools\""}) {
    // Quotes and surrounding blanks come off, so the lines give "D:\Tools\" or "\Tools\". The
    // trailing separator is added only when absent.
    std::string folder = line.find("D:") != std::string::npos ? "D:\\Tools\\" : "\\Tools\\";
    FakeFiles files;
    files.path_file = std::vector<std::string>{line};
    files.files = {folder + kBelowPrtg + "PRD.P00"};
    SearchResult result = search(files, "PRD");
    EXPECT_FALSE(result.error) << line;
    EXPECT_EQ(result.location.profile_directory, folder + kBelowPrtg) << line;
  }
}

// A path-file folder that already is an ExeXml folder, in any letter case, is taken as it stands,
// with no descent.
TEST(PrtgSearch, PathFileFolderThatIsTheExeXmlFolder) {
  FakeFiles files;
  files.path_file = std::vector<std::string>{"D:\\Sensors\\exexml"};
  files.files = {"D:\\Sensors\\exexml\\PRD.P00"};
  SearchResult result = search(files, "PRD");
  EXPECT_FALSE(result.error);
  EXPECT_EQ(result.location.profile_directory, "D:\\Sensors\\exexml\\");
}

// Without a folder line the folder is the root separator, and the installation layout is looked
// for below it.
TEST(PrtgSearch, PathFileWithoutFolderLineMeansTheRoot) {
  FakeFiles files;
  files.path_file = std::vector<std::string>{"nothing here"};
  files.files = {"\\" + kBelowPrtg + "PRD.P00"};
  SearchResult result = search(files, "PRD");
  EXPECT_FALSE(result.error);
  EXPECT_EQ(result.location.profile_directory, "\\" + kBelowPrtg);
}

TEST(PrtgSearch, Failures) {
  struct Row {
    std::optional<std::vector<std::string>> path_file;
    std::set<std::string> files;
    std::string error;
  };
  // Four rows. With a path file and nothing found, the result is 1002. A profile in "D:\Tools\"
  // but not below ExeXml is refused as path usage. Without a path file and nothing found, the
  // result is again 1002. A profile found only in the working directory is refused as path usage.
  const Row rows[] = {
      {std::vector<std::string>{"D:\\Tools\\"}, {}, "Error 1002: Profile PRD.P00 is missing..."},
      {std::vector<std::string>{"D:\\Tools\\"},
       {"D:\\Tools\\PRD.P00"},
       "Sorry, invalid Path-Usage..."},
      {std::nullopt, {}, "Error 1002: Profile PRD.P00 is missing..."},
      {std::nullopt, {"PRD.P00"}, "Sorry, invalid Path-Usage..."},
  };
  for (const Row& row : rows) {
    FakeFiles files;
    files.path_file = row.path_file;
    files.files = row.files;
    EXPECT_EQ(search(files, "PRD").error.value_or("none"), row.error);
  }
}

// A path file beyond its limit names itself, even where a fixed folder
// holds the profile: the administrator wrote the file to be read.
TEST(PrtgSearch, APathFileBeyondItsLimitIsAnError) {
  FakeFiles files;
  files.path_file = std::vector<std::string>{};
  files.path_file_too_large = true;
  // fixed[1] would hold the profile, yet the size error ends the search first. "1 MiB" is
  // kPathFileLimit as size_limit_text writes it.
  files.files = {prtg_fixed_folders('\\')[1] + "PRD.P00"};
  EXPECT_EQ(search(files, "PRD").error.value_or(""),
            "Error 1009: Path file C:\\PRTG_Path.Txt is larger than 1 MiB...");
}

class RealFileProbe : public testing_support::TestDirectory {};

TEST_F(RealFileProbe, ReadsTheLinesAndTellsAFileBeyondTheLimit) {
  const FileProbe probe = real_file_probe();
  EXPECT_FALSE(probe.read_lines("missing", kPathFileLineLimit));
  // A bare "\r" ends the first line, so two lines come back.
  write("path", "D:\\Tools\\\rC:\\x");
  FileLines lines = probe.read_lines("path", kPathFileLineLimit);
  EXPECT_TRUE(lines);
  EXPECT_FALSE(lines.too_large);
  EXPECT_EQ(lines.lines, (std::vector<std::string>{"D:\\Tools\\", "C:\\x"}));
  // One byte past the limit: the probe still reports found, with too_large set and no lines.
  std::filesystem::resize_file("path", kPathFileLimit + 1);
  lines = probe.read_lines("path", kPathFileLineLimit);
  EXPECT_TRUE(lines);
  EXPECT_TRUE(lines.too_large);
  EXPECT_TRUE(lines.lines.empty());
}

TEST(PrtgSearch, FixedFoldersInOrderWithoutPathFile) {
  std::vector<std::string> fixed = prtg_fixed_folders('\\');
  ASSERT_EQ(fixed.size(), 3u);
  EXPECT_EQ(fixed[2], "\\Program Files (x86)\\" + kBelowPrtg);
  FakeFiles files;
  files.files = {fixed[2] + "PRD.P00"};
  SearchResult result = search(files, "PRD");
  EXPECT_FALSE(result.error);
  EXPECT_EQ(result.location.profile_directory, fixed[2]);
  // Without a path file the working directory is probed first, then the three fixed folders in
  // order, stopping at the first hit.
  EXPECT_EQ(files.probed, (std::vector<std::string>{"PRD.P00", fixed[0] + "PRD.P00",
                                                    fixed[1] + "PRD.P00", fixed[2] + "PRD.P00"}));
}

TEST(PrtgSearch, WorkingDirectoryThatIsTheInstalledExeXmlFolder) {
  // Started in its own folder without a path file: the profile opens in the
  // working directory and below Program Files (x86); the latter counts.
  std::vector<std::string> fixed = prtg_fixed_folders('\\');
  FakeFiles files;
  // Both paths open, but the working directory is no ExeXml folder, so the fixed folder replaces
  // it.
  files.files = {"PRD.P00", fixed[2] + "PRD.P00"};
  SearchResult result = search(files, "PRD");
  EXPECT_FALSE(result.error);
  EXPECT_EQ(result.location.profile_directory, fixed[2]);
}

TEST(Lookup, OtherHostKindsAndAtSignOpenTheGivenPath) {
  struct Row {
    HostKind host;
    std::string options;
  };
  // Both rows take the given path: the path file plays no part and the argument's folder stays. A
  // profile that is not found is named with its folder and the appended ".P00".
  for (const Row& row : {Row{HostKind::kQuendar, ""}, Row{HostKind::kExexml, "x@y"}}) {
    FakeFiles files;
    files.path_file = std::vector<std::string>{"D:\\Tools\\"};
    files.files = {"D:\\Profiles\\PRD.P01"};
    SearchResult found = search(files, "D:\\Profiles\\PRD.P01", row.host, row.options);
    EXPECT_FALSE(found.error);
    EXPECT_EQ(found.location.path(), "D:\\Profiles\\PRD.P01");
    SearchResult missing = search(files, "D:\\Profiles\\QAS", row.host, row.options);
    EXPECT_EQ(missing.error.value_or(""),
              "Error 1002: Profile D:\\Profiles\\QAS.P00 is missing...");
  }
}

TEST(Lookup, RunKinds) {
  FakeFiles files;
  files.files = {"SAP Tallisan.Gbl", "Tallisan.Prf"};
  ProfileLocation location;
  // Files lying in the working directory are enough here. "Global" resolves to the listing, and
  // item mode opens Tallisan.Prf whatever the argument.
  EXPECT_FALSE(locate_profile("Global", parse_run_options(""), false, HostKind::kVornelk,
                              files.probe(), location, '\\'));
  EXPECT_EQ(location.run_kind, RunKind::kGlobalListingMode);
  EXPECT_FALSE(locate_profile("PRD", parse_run_options("ITEM=x"), true, HostKind::kVornelk,
                              files.probe(), location, '\\'));
  EXPECT_EQ(location.run_kind, RunKind::kGlobalItemMode);
  EXPECT_EQ(location.profile_name, "Tallisan.Prf");
}

}  // namespace
}  // namespace kestrovan
