#include "platform/dependency_walk.h"

#include <gtest/gtest.h>

#include "platform/pe_imports.h"
#include "support/memory_file_probe.h"
#include "support/pe_image_builder.h"

namespace kestrovan::platform {
namespace {

using testing_support::MemoryFileProbe;
using testing_support::PeImageBuilder;
using State = DependencyState;

// A Windows machine: SAP's library in C:\sap, the sensor in PRTG's folder,
// a tool folder on PATH.
class DependencyWalkTest : public ::testing::Test {
 protected:
  DependencyWalkTest() {
    folders_.system = {"C:\\Windows\\system32\\", "C:\\Windows\\System\\", "C:\\Windows\\"};
    folders_.path = {"C:\\Tools\\"};
    // libsapucum.dll imports "SAPNWRFC.DLL" to show that the way back to the library ends whatever
    // the letter case. libsapstuff.dll lies only in the PATH folder.
    dll("C:\\sap\\sapnwrfc.dll",
        {"KERNEL32.dll", "libsapucum.dll", "MSVCR120.dll", "api-ms-win-crt-runtime-l1-1-0.dll"});
    dll("C:\\sap\\libsapucum.dll",
        {"KERNEL32.dll", "MSVCR120.dll", "SAPNWRFC.DLL", "libsapstuff.dll"});
    dll("C:\\Tools\\libsapstuff.dll", {"kernel32.dll"});
    // system32 is a system folder, so ntdll.dll is never looked for, and no file for it exists.
    dll("C:\\Windows\\system32\\kernel32.dll", {"ntdll.dll"});
    // The expected entry path reads "MSVCR120.dll", the importer's spelling, because the path is
    // built from the imported name.
    dll("C:\\Windows\\system32\\msvcr120.dll", {"KERNEL32.dll"});
  }

  // Tests call this again on a path already added to change that file. Passing false for
  // sixty_four builds a 32-bit image.
  void dll(const std::string& path, std::vector<std::string> imported,
           std::vector<std::string> delay_loaded = {}, bool sixty_four = true) {
    probe_.add(path, PeImageBuilder::build({sixty_four, imported, delay_loaded}));
  }

  DependencyWalk walk(unsigned bits = 64) {
    return walk_dll_dependencies("C:\\sap\\sapnwrfc.dll",
                                 import_search_order("C:\\sap\\", folders_), bits, probe_);
  }

  // The static fallback keeps the returned reference valid after a failure; checks on its default
  // fields then fail as well.
  static const DependencyEntry& entry(const DependencyWalk& walk, const std::string& name) {
    for (const DependencyEntry& e : walk.entries) {
      if (same_dll_name(e.name, name)) return e;
    }
    static const DependencyEntry none;
    ADD_FAILURE() << name << " is not listed";
    return none;
  }

  WindowsDllFolders folders_;
  MemoryFileProbe probe_;
};

TEST_F(DependencyWalkTest, ListsEachDllOnceWithWhereItWouldBeLoadedFrom) {
  DependencyWalk result = walk();
  EXPECT_EQ(result.library_header, LibraryHeader::k64Bit);
  struct Row {
    std::string name, path;
    State state;
    std::string imported_by;
    bool in_system_folder;
  };
  // Depth first: libsapucum's imports before sapnwrfc's next; Windows' own
  // DLLs not followed (no ntdll.dll); the way back to sapnwrfc.dll ends.
  const std::vector<Row> expected = {
      {"KERNEL32.dll", "C:\\Windows\\system32\\KERNEL32.dll", State::kFound, "sapnwrfc.dll", true},
      {"libsapucum.dll", "C:\\sap\\libsapucum.dll", State::kFound, "sapnwrfc.dll", false},
      {"MSVCR120.dll", "C:\\Windows\\system32\\MSVCR120.dll", State::kFound, "libsapucum.dll",
       true},
      {"libsapstuff.dll", "C:\\Tools\\libsapstuff.dll", State::kFound, "libsapucum.dll", false},
      {"api-ms-win-crt-runtime-l1-1-0.dll", "", State::kApiSet, "sapnwrfc.dll", false},
  };
  // Exactly five entries, so neither a repeat nor ntdll.dll slipped in.
  ASSERT_EQ(result.entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const DependencyEntry& got = result.entries[i];
    EXPECT_EQ(got.name, expected[i].name);
    EXPECT_EQ(got.path, expected[i].path) << got.name;
    EXPECT_EQ(got.state, expected[i].state) << got.name;
    EXPECT_EQ(got.imported_by, expected[i].imported_by) << got.name;
    EXPECT_EQ(got.in_system_folder, expected[i].in_system_folder) << got.name;
    EXPECT_TRUE(got.at_load && got.imports_complete) << got.name;
    EXPECT_EQ(got.remedy, DependencyRemedy::kNone) << got.name;
  }
  EXPECT_EQ(first_load_failure(result), nullptr);
  EXPECT_TRUE(walk_lists(result, "LIBSAPUCUM.DLL"));
  EXPECT_FALSE(walk_lists(result, "ntdll.dll"));
  EXPECT_FALSE(result.cut);
}

TEST_F(DependencyWalkTest, AMissingDllWithItsRemedy) {
  struct Case {
    const char* removed;
    const char* first_failure;
    const char* imported_by;
    DependencyRemedy remedy;
  };
  const Case cases[] = {
      {"C:\\sap\\libsapucum.dll", "libsapucum.dll", "sapnwrfc.dll",
       DependencyRemedy::kSdkLibFolder},
      {"C:\\Windows\\system32\\msvcr120.dll", "MSVCR120.dll", "libsapucum.dll",
       DependencyRemedy::kVisualCpp2013Runtime},
      {"C:\\Tools\\libsapstuff.dll", "libsapstuff.dll", "libsapucum.dll",
       DependencyRemedy::kSdkLibFolder},
  };
  for (const Case& c : cases) {
    // Each case saves the file and restores it at the end, so the next case starts from the full
    // tree.
    const std::string content = probe_.read(c.removed, kImageReadLimit);
    probe_.remove(c.removed);
    // With msvcr120.dll removed, libsapucum's branch meets MSVCR120.dll before sapnwrfc's own
    // import does, so libsapucum.dll is the importer.
    DependencyWalk result = walk();
    const DependencyEntry* failure = first_load_failure(result);
    ASSERT_NE(failure, nullptr) << c.removed;
    EXPECT_EQ(failure->name, c.first_failure);
    EXPECT_EQ(failure->state, State::kNotFound);
    EXPECT_EQ(failure->path, "");
    EXPECT_EQ(failure->imported_by, c.imported_by) << c.removed;
    EXPECT_EQ(failure->remedy, c.remedy) << c.removed;
    probe_.add(c.removed, content);
  }
  EXPECT_EQ(remedy_for("msvcp120.DLL"), DependencyRemedy::kVisualCpp2013Runtime);
  EXPECT_EQ(remedy_for("msvcr110.dll"), DependencyRemedy::kSdkLibFolder);
}

TEST_F(DependencyWalkTest, TheExecutablesFolderServesNoImport) {
  probe_.remove("C:\\sap\\libsapucum.dll");
  dll("C:\\PRTG\\EXEXML\\libsapucum.dll", {"KERNEL32.dll"});
  EXPECT_EQ(entry(walk(), "libsapucum.dll").state, State::kNotFound);
}

TEST_F(DependencyWalkTest, ADllOfTheOtherBitnessIsPassedOver) {
  // A 32-bit copy beside the library, a 64-bit one on PATH: the loader
  // takes the one on PATH.
  dll("C:\\sap\\libsapucum.dll", {"KERNEL32.dll"}, {}, false);
  dll("C:\\Tools\\libsapucum.dll", {"KERNEL32.dll"});
  const DependencyWalk first = walk();
  const DependencyEntry& passed = entry(first, "libsapucum.dll");
  EXPECT_EQ(passed.state, State::kFound);
  EXPECT_EQ(passed.path, "C:\\Tools\\libsapucum.dll");
  EXPECT_EQ(passed.passed_over, "C:\\sap\\libsapucum.dll");
  // KERNEL32.dll sits in its first searched system folder with nothing before it, so nothing is
  // passed over.
  EXPECT_EQ(entry(first, "KERNEL32.dll").passed_over, "");

  // Only 32-bit copies: the first is named.
  dll("C:\\Tools\\libsapucum.dll", {"KERNEL32.dll"}, {}, false);
  DependencyWalk result = walk();
  const DependencyEntry& other = entry(result, "libsapucum.dll");
  EXPECT_EQ(other.state, State::kOtherBitness);
  EXPECT_EQ(other.path, "C:\\sap\\libsapucum.dll");
  EXPECT_EQ(other.passed_over, other.path);
  EXPECT_EQ(other.remedy, DependencyRemedy::kSdkLibFolder);
  EXPECT_EQ(first_load_failure(result), &other);
  // A kOtherBitness DLL is not opened, and libsapstuff.dll is reached only through it.
  EXPECT_FALSE(walk_lists(result, "libsapstuff.dll"));  // not followed

  // A file that is no library ends the search.
  probe_.add("C:\\sap\\libsapucum.dll", "not a library");
  dll("C:\\Tools\\libsapucum.dll", {"KERNEL32.dll"});
  const DependencyWalk last = walk();
  const DependencyEntry& broken = entry(last, "libsapucum.dll");
  EXPECT_EQ(broken.state, State::kNoLibrary);
  EXPECT_EQ(broken.path, "C:\\sap\\libsapucum.dll");
}

TEST_F(DependencyWalkTest, TheWalkOfA32BitProgram) {
  // Replaces the library with a 32-bit image, for walk(32).
  dll("C:\\sap\\sapnwrfc.dll", {"libsapucum.dll", "msvcr80.dll"}, {}, false);
  dll("C:\\sap\\libsapucum.dll", {"MSVCP80.dll"}, {}, false);
  DependencyWalk result = walk(32);
  EXPECT_EQ(result.library_header, LibraryHeader::k32Bit);
  EXPECT_EQ(entry(result, "libsapucum.dll").state, State::kFound);
  // The Visual C++ 2005 runtime comes from the side-by-side store.
  EXPECT_EQ(entry(result, "msvcr80.dll").state, State::kSideBySide);
  EXPECT_EQ(entry(result, "MSVCP80.dll").state, State::kSideBySide);
  EXPECT_EQ(first_load_failure(result), nullptr);

  // A library of the other bitness is not walked.
  DependencyWalk other = walk(64);
  EXPECT_EQ(other.library_header, LibraryHeader::k32Bit);
  EXPECT_TRUE(other.entries.empty());
  probe_.remove("C:\\sap\\sapnwrfc.dll");
  EXPECT_EQ(walk().library_header, LibraryHeader::kNoWindowsLibrary);
}

TEST_F(DependencyWalkTest, DelayLoadedDllsComeLastAndFailNoLoading) {
  // libsapstuff.dll is delay-loaded by the library, but libsapucum.dll imports it at load time.
  // The first pass reaches it first, so at_load stays true.
  dll("C:\\sap\\sapnwrfc.dll", {"libsapucum.dll"},
      {"missing.dll", "delayed.dll", "libsapstuff.dll"});
  dll("C:\\sap\\delayed.dll", {"deeper.dll"});
  DependencyWalk result = walk();
  EXPECT_EQ(first_load_failure(result), nullptr);
  // libsapstuff.dll, which libsapucum.dll imports, is loaded with the library.
  EXPECT_TRUE(entry(result, "libsapstuff.dll").at_load);
  const DependencyEntry& missing = entry(result, "missing.dll");
  EXPECT_FALSE(missing.at_load);
  EXPECT_EQ(missing.state, State::kNotFound);
  const DependencyEntry& deeper = entry(result, "deeper.dll");
  EXPECT_FALSE(deeper.at_load);
  EXPECT_EQ(deeper.imported_by, "delayed.dll");
  // In the delayed round, deeper.dll is pushed right after delayed.dll, and the one name left,
  // libsapstuff.dll, is already seen, so deeper.dll ends the list.
  EXPECT_EQ(result.entries.back().name, "deeper.dll");
}

TEST_F(DependencyWalkTest, CyclesEndAndLongChainsStopAtTheLimit) {
  dll("C:\\sap\\sapnwrfc.dll", {"a.dll"});
  dll("C:\\sap\\a.dll", {"b.dll"});
  // b.dll leads back to a.dll in other letter case and to the library itself, so only a.dll and
  // b.dll are listed.
  dll("C:\\sap\\b.dll", {"A.DLL", "sapnwrfc.dll"});
  DependencyWalk cycle = walk();
  ASSERT_EQ(cycle.entries.size(), 2u);
  EXPECT_EQ(cycle.entries[1].imported_by, "a.dll");

  dll("C:\\sap\\sapnwrfc.dll", {"d0.dll"});
  auto link = [](std::size_t i) {
    std::string name = "d";
    name += std::to_string(i);
    return name += ".dll";
  };
  // 520 files, each importing the next name, form a chain longer than the limit.
  for (std::size_t i = 0; i < kDependencyWalkLimit + 20; ++i)
    dll("C:\\sap\\" + link(i), {link(i + 1)});
  DependencyWalk chain = walk();
  EXPECT_EQ(chain.entries.size(), kDependencyWalkLimit);
  EXPECT_TRUE(chain.cut);
}

TEST_F(DependencyWalkTest, ADamagedImportTableIsNamed) {
  std::string image = PeImageBuilder::build({true, {"KERNEL32.dll", "libsapstuff.dll"}, {}});
  // Cut from its end so the import table cannot be read whole. The DLL is still found, since only
  // the found DLLs get imports_complete set.
  probe_.add("C:\\sap\\libsapucum.dll", image.substr(0, image.size() - 0x1F0));
  DependencyWalk result = walk();
  EXPECT_FALSE(entry(result, "libsapucum.dll").imports_complete);
  // The library's own imports are intact, so only the entry carries the flag.
  EXPECT_TRUE(result.library_imports_complete);
}

}  // namespace
}  // namespace kestrovan::platform
