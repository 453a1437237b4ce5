/*
 * Checks library_dependencies on real files on Linux. A library that needs libsapucum.so gets its
 * ICU searched in its own folder, and a library without it gets no search.
 */
#include "platform/library_dependencies.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/elf_image_builder.h"
#include "support/test_directory.h"

namespace kestrovan::platform {
namespace {

using testing_support::ElfImageBuilder;
using LibraryDependenciesTest = testing_support::TestDirectory;

#ifndef _WIN32
// On Linux: a library that needs libsapucum.so, with ICU beside it.
TEST_F(LibraryDependenciesTest, ALinuxLibraryThatNeedsLibsapucumAndItsIcu) {
  std::filesystem::create_directory("sdk");
  auto so = [](const std::string& name, std::vector<std::string> needed) {
    // The images take this test program's bitness, since library_dependencies searches for
    // kProgramBits.
    write("sdk/" + name, ElfImageBuilder::build({sizeof(void*) == 8, false, needed}));
  };
  so("libsapnwrfc.so", {"libsapucum.so", "libc.so.6"});
  so("libicuuc.so.50", {});
  so("libicui18n.so.50", {});
  // An absolute path, since library_dependencies takes a full one; the ICU paths are reported
  // under this folder.
  const std::string folder = std::filesystem::current_path().string() + "/sdk/";

  LibraryDependencies result = library_dependencies(folder + "libsapnwrfc.so");
  EXPECT_EQ(result.needed, (std::vector<std::string>{"libsapucum.so", "libc.so.6"}));
  EXPECT_TRUE(result.needs_sapucum);
  EXPECT_TRUE(result.walk.entries.empty());
  EXPECT_EQ(result.icu.version, "50");
  // Without libicudata.so.50, version 50 is incomplete and its third entry is the missing data
  // library.
  EXPECT_FALSE(result.icu.complete);
  ASSERT_EQ(result.icu.files.size(), 3u);
  EXPECT_EQ(result.icu.files[0].path, folder + "libicuuc.so.50");
  EXPECT_EQ(result.icu.files[2].state, DependencyState::kNotFound);

  so("libicudata.so.50", {});
  EXPECT_TRUE(library_dependencies(folder + "libsapnwrfc.so").icu.complete);

  // A library without libsapucum needs no ICU.
  so("libother.so", {"libc.so.6"});
  LibraryDependencies other = library_dependencies(folder + "libother.so");
  EXPECT_FALSE(other.needs_sapucum);
  EXPECT_TRUE(other.icu.files.empty());
}
#endif

}  // namespace
}  // namespace kestrovan::platform
