/*
 * Tests the ICU search of both systems against a file probe that each test fills with library
 * images from the support builders. Each Windows case searches from a fixed executable folder and
 * library folder, with fixed system and PATH folders. Each Linux case searches the library's
 * folder and one LD_LIBRARY_PATH folder. files_of turns a finding into one line per file, so a
 * whole finding is compared at once. The table-driven tests reset the probe before each case, so
 * no file carries over from one case to the next.
 */
#include "platform/icu_check.h"

#include <gtest/gtest.h>

#include "support/elf_image_builder.h"
#include "support/memory_file_probe.h"
#include "support/pe_image_builder.h"

namespace kestrovan::platform {
namespace {

using testing_support::ElfImageBuilder;
using testing_support::MemoryFileProbe;
using testing_support::PeImageBuilder;
using State = DependencyState;

// "name path-or-state" for each file, to compare a finding at a glance.
std::vector<std::string> files_of(const IcuFinding& finding) {
  std::vector<std::string> lines;
  for (const IcuFile& file : finding.files) {
    // Any state other than the first three prints as "no library", so kNoLibrary and any later
    // state read alike here.
    std::string state = file.state == State::kFound          ? "found"
                        : file.state == State::kNotFound     ? "missing"
                        : file.state == State::kOtherBitness ? "other bitness"
                                                             : "no library";
    // A missing file has an empty path and prints only its name and state, as in "icudt50.dll
    // missing".
    lines.push_back(file.name + " " + state + (file.path.empty() ? "" : " " + file.path));
  }
  return lines;
}

using Lines = std::vector<std::string>;

class WindowsIcu : public ::testing::Test {
 protected:
  // Two system folders and one PATH folder, so that a case can put an ICU file in each kind of
  // folder the search order covers.
  WindowsIcu() {
    folders_.system = {"C:\\Windows\\system32\\", "C:\\Windows\\"};
    folders_.path = {"C:\\Tools\\"};
  }
  // Each file is a PE image of the chosen bitness that imports only KERNEL32.dll; with sixty_four
  // false it is a 32-bit copy, of the other bitness to the 64-bit search of find().
  void dll(const std::string& path, bool sixty_four = true) {
    probe_.add(path, PeImageBuilder::build({sixty_four, {"KERNEL32.dll"}, {}}));
  }
  IcuFinding find() {
    return find_windows_icu(bare_name_search_order("C:\\PRTG\\EXEXML\\", "C:\\sap\\", folders_), 64,
                            probe_);
  }
  WindowsDllFolders folders_;
  MemoryFileProbe probe_;
};

TEST_F(WindowsIcu, TheSdksSetBesideTheLibrary) {
  for (const char* name : {"icuuc50.dll", "icuin50.dll", "icudt50.dll", "libicudecnumber.dll"}) {
    dll(std::string("C:\\sap\\") + name);
  }
  IcuFinding finding = find();
  EXPECT_EQ(finding.version, "50");
  EXPECT_TRUE(finding.complete);
  EXPECT_EQ(files_of(finding), (Lines{"icuuc50.dll found C:\\sap\\icuuc50.dll",
                                      "icuin50.dll found C:\\sap\\icuin50.dll",
                                      "icudt50.dll found C:\\sap\\icudt50.dll"}));
  // libicudecnumber is found beside the set but never joins files; it shows only here.
  EXPECT_EQ(finding.decnumber_path, "C:\\sap\\libicudecnumber.dll");
}

TEST_F(WindowsIcu, NoneAtAll) {
  IcuFinding finding = find();
  EXPECT_EQ(finding.version, "");
  EXPECT_FALSE(finding.complete);
  // files still holds all three entries, each missing, rather than being empty.
  EXPECT_EQ(files_of(finding),
            (Lines{"icuuc<NN>.dll missing", "icuin<NN>.dll missing", "icudt<NN>.dll missing"}));
  EXPECT_EQ(finding.decnumber_path, "");
}

TEST_F(WindowsIcu, WhichVersionIsReported) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::string version;
    Lines expected;
  };
  // A set with two of three files is still reported, with the third named missing. Version 57 with
  // one file loses to a complete 50. When 50 and 57 each have two files, the tie goes to 57, with
  // icuin57.dll missing. Names in upper case count. icuuc5, icuuc5000, icuucxx and the .bak file
  // give no version; otherwise 60 or 5000 would outrank 34.
  const Case cases[] = {
      {"the data library missing",
       {"C:\\sap\\icuuc50.dll", "C:\\sap\\icuin50.dll"},
       "50",
       {"icuuc50.dll found C:\\sap\\icuuc50.dll", "icuin50.dll found C:\\sap\\icuin50.dll",
        "icudt50.dll missing"}},
      {"a complete set beats a higher version's stray file",
       {"C:\\sap\\icuuc50.dll", "C:\\sap\\icuin50.dll", "C:\\sap\\icudt50.dll",
        "C:\\Tools\\icuuc57.dll"},
       "50",
       {"icuuc50.dll found C:\\sap\\icuuc50.dll", "icuin50.dll found C:\\sap\\icuin50.dll",
        "icudt50.dll found C:\\sap\\icudt50.dll"}},
      {"of two complete sets the higher, wherever its files lie",
       {"C:\\sap\\icuuc50.dll", "C:\\sap\\icuin50.dll", "C:\\sap\\icudt50.dll",
        "C:\\PRTG\\EXEXML\\icuuc57.dll", "C:\\Tools\\icuin57.dll", "C:\\Windows\\icudt57.dll"},
       "57",
       {"icuuc57.dll found C:\\PRTG\\EXEXML\\icuuc57.dll",
        "icuin57.dll found C:\\Tools\\icuin57.dll", "icudt57.dll found C:\\Windows\\icudt57.dll"}},
      {"on a tie the higher version",
       {"C:\\sap\\icuuc50.dll", "C:\\sap\\icuin50.dll", "C:\\sap\\icuuc57.dll",
        "C:\\sap\\icudt57.dll"},
       "57",
       {"icuuc57.dll found C:\\sap\\icuuc57.dll", "icuin57.dll missing",
        "icudt57.dll found C:\\sap\\icudt57.dll"}},
      {"letter case aside; 2 or 3 digits only",
       {"C:\\sap\\ICUUC34.DLL", "C:\\sap\\IcuIn34.dll", "C:\\sap\\icudt34.DLL",
        "C:\\sap\\icuuc5.dll", "C:\\sap\\icuuc5000.dll", "C:\\sap\\icuucxx.dll",
        "C:\\sap\\icuuc60.dll.bak"},
       "34",
       {"icuuc34.dll found C:\\sap\\icuuc34.dll", "icuin34.dll found C:\\sap\\icuin34.dll",
        "icudt34.dll found C:\\sap\\icudt34.dll"}},
  };
  for (const Case& c : cases) {
    // Reset for each case so that one case's files do not count in the next; folders_ keeps what
    // the constructor set.
    probe_ = MemoryFileProbe();
    // Every file here is a 64-bit image, so only names and folders decide the version.
    for (const std::string& file : c.files) dll(file);
    IcuFinding finding = find();
    // The case's text tags a failure, so the failing row shows.
    EXPECT_EQ(finding.version, c.version) << c.what;
    EXPECT_EQ(files_of(finding), c.expected) << c.what;
  }
}

TEST_F(WindowsIcu, ACopyOfTheOtherBitnessOrNoLibrary) {
  dll("C:\\sap\\icuuc50.dll");
  // The only i18n copy is 32-bit, so it is reported as other bitness, with that copy's path.
  dll("C:\\sap\\icuin50.dll", false);
  probe_.add("C:\\sap\\icudt50.dll", "cut");
  dll("C:\\Tools\\icudt50.dll");
  // A 32-bit libicudecnumber counts as not present, so decnumber_path stays empty.
  dll("C:\\sap\\libicudecnumber.dll", false);
  IcuFinding finding = find();
  EXPECT_FALSE(finding.complete);
  EXPECT_EQ(files_of(finding), (Lines{"icuuc50.dll found C:\\sap\\icuuc50.dll",
                                      "icuin50.dll other bitness C:\\sap\\icuin50.dll",
                                      "icudt50.dll no library C:\\sap\\icudt50.dll"}));
  EXPECT_EQ(finding.decnumber_path, "");
}

class LinuxIcu : public ::testing::Test {
 protected:
  void so(const std::string& path, bool sixty_four = true) {
    // Each image is an ELF file of the chosen bitness that needs libc.so.6.
    probe_.add(path, ElfImageBuilder::build({sixty_four, false, {"libc.so.6"}}));
  }
  IcuFinding find() {
    // The library folder is given without a trailing '/', which linux_icu_folders adds, as the
    // expected paths such as /usr/sap/nwrfcsdk/lib/libicuuc.so.50 show.
    return find_linux_icu(linux_icu_folders("/usr/sap/nwrfcsdk/lib", "/opt/icu/lib"), 64, probe_);
  }
  MemoryFileProbe probe_{false};
};

TEST_F(LinuxIcu, BothNamingsInTheLibrarysAndLdLibraryPathsFolders) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::string version;
    bool complete;
    Lines expected;
  };
  // One set may mix the two namings, and each found file keeps the name it was found under.
  // Missing names follow the found file's naming, so with libicuuc57.so they are libicui18n57.so
  // and libicudata57.so. The upper-case LIBICUI18N57.SO does not count. libicuuc.so.5 has one
  // digit and gives no version. A 32-bit copy leaves the set incomplete even though all three
  // names exist.
  const Case cases[] = {
      {"the usual naming beside the library",
       {"/usr/sap/nwrfcsdk/lib/libicuuc.so.50", "/usr/sap/nwrfcsdk/lib/libicui18n.so.50",
        "/usr/sap/nwrfcsdk/lib/libicudata.so.50"},
       "50",
       true,
       {"libicuuc.so.50 found /usr/sap/nwrfcsdk/lib/libicuuc.so.50",
        "libicui18n.so.50 found /usr/sap/nwrfcsdk/lib/libicui18n.so.50",
        "libicudata.so.50 found /usr/sap/nwrfcsdk/lib/libicudata.so.50"}},
      {"the other naming in LD_LIBRARY_PATH's folder",
       {"/opt/icu/lib/libicuuc57.so", "/opt/icu/lib/libicui18n57.so",
        "/opt/icu/lib/libicudata57.so"},
       "57",
       true,
       {"libicuuc57.so found /opt/icu/lib/libicuuc57.so",
        "libicui18n57.so found /opt/icu/lib/libicui18n57.so",
        "libicudata57.so found /opt/icu/lib/libicudata57.so"}},
      {"both namings in one set",
       {"/opt/icu/lib/libicuuc.so.50", "/opt/icu/lib/libicui18n50.so",
        "/opt/icu/lib/libicudata.so.50"},
       "50",
       true,
       {"libicuuc.so.50 found /opt/icu/lib/libicuuc.so.50",
        "libicui18n50.so found /opt/icu/lib/libicui18n50.so",
        "libicudata.so.50 found /opt/icu/lib/libicudata.so.50"}},
      {"missing ones in the naming of the set",
       {"/opt/icu/lib/libicuuc57.so", "/opt/icu/lib/LIBICUI18N57.SO", "/opt/icu/lib/libicuuc.so.5"},
       "57",
       false,
       {"libicuuc57.so found /opt/icu/lib/libicuuc57.so", "libicui18n57.so missing",
        "libicudata57.so missing"}},
      {"a 32-bit copy",
       {"/opt/icu/lib/libicuuc.so.50", "/opt/icu/lib/libicui18n.so.50",
        "/opt/icu/lib/libicudata.so.50 (32-bit)"},
       "50",
       false,
       {"libicuuc.so.50 found /opt/icu/lib/libicuuc.so.50",
        "libicui18n.so.50 found /opt/icu/lib/libicui18n.so.50",
        "libicudata.so.50 other bitness /opt/icu/lib/libicudata.so.50"}},
  };
  for (const Case& c : cases) {
    probe_ = MemoryFileProbe(false);
    for (std::string file : c.files) {
      const std::string mark = " (32-bit)";
      // A path that ends in " (32-bit)" marks a 32-bit image. The mark is cut off before the file
      // is added, so "/opt/icu/lib/libicudata.so.50 (32-bit)" becomes a 32-bit
      // /opt/icu/lib/libicudata.so.50.
      const bool thirty_two = file.size() > mark.size() &&
                              file.compare(file.size() - mark.size(), mark.size(), mark) == 0;
      if (thirty_two) file.resize(file.size() - mark.size());
      so(file, !thirty_two);
    }
    IcuFinding finding = find();
    EXPECT_EQ(finding.version, c.version) << c.what;
    EXPECT_EQ(finding.complete, c.complete) << c.what;
    EXPECT_EQ(files_of(finding), c.expected) << c.what;
  }
}

TEST_F(LinuxIcu, NoneAndTheDecnumberLibrary) {
  so("/usr/sap/nwrfcsdk/lib/libicudecnumber.so");
  IcuFinding finding = find();
  // With no ICU file, the missing names take the libicuuc.so.<NN> form, yet libicudecnumber.so is
  // still reported with its path.
  EXPECT_EQ(files_of(finding), (Lines{"libicuuc.so.<NN> missing", "libicui18n.so.<NN> missing",
                                      "libicudata.so.<NN> missing"}));
  EXPECT_EQ(finding.decnumber_path, "/usr/sap/nwrfcsdk/lib/libicudecnumber.so");
}

TEST(LinuxIcuFolders, TheLibrarysThenLdLibraryPathsAbsoluteFolders) {
  // The empty entry, "relative", "." and the repeat of the library's folder are dropped;
  // "/opt/icu/lib" and "/x" gain a '/'.
  EXPECT_EQ(linux_icu_folders("/usr/sap/lib", "/opt/icu/lib::relative:/usr/sap/lib/:.:/x"),
            (std::vector<std::string>{"/usr/sap/lib/", "/opt/icu/lib/", "/x/"}));
  // An empty library folder is not listed either, so no entry of the result is empty.
  EXPECT_EQ(linux_icu_folders("", ""), std::vector<std::string>{});
}

}  // namespace
}  // namespace kestrovan::platform
