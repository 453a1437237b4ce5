/*
 * Checks the real-file-system probe in a test directory: a folder with a library's name is neither
 * a file, nor read, nor listed, and missing or empty paths give false or empty results.
 */
#include "platform/system_file_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/test_directory.h"

namespace kestrovan::platform {
namespace {

using SystemFileProbeTest = testing_support::TestDirectory;

TEST_F(SystemFileProbeTest, FilesButNoFolders) {
  std::filesystem::create_directory("lib");
  std::filesystem::create_directory("lib/icuuc50.dll");  // a folder of a file's name
  // 100003 bytes, more than one 64 KiB read step, so reading all of it crosses a step.
  write("lib/libsapucum.so", std::string(100000, 'x') + "end");
  write("lib/libicuuc.so.50", "");
  const std::string folder = (std::filesystem::current_path() / "lib").string() + "/";
  SystemFileProbe probe;
  EXPECT_TRUE(probe.exists(folder + "libsapucum.so"));
  EXPECT_TRUE(probe.exists(folder + "libicuuc.so.50"));
  EXPECT_FALSE(probe.exists(folder + "icuuc50.dll"));
  EXPECT_FALSE(probe.exists(folder + "missing.so"));
  EXPECT_FALSE(probe.exists(""));

  // Read up to the limit, across the steps it reads in.
  EXPECT_EQ(probe.read(folder + "libsapucum.so", 10), std::string(10, 'x'));
  // A limit of 1 MiB lies far beyond the file, so all 100003 bytes come back.
  EXPECT_EQ(probe.read(folder + "libsapucum.so", 1 << 20).size(), 100003u);
  EXPECT_EQ(probe.read(folder + "libicuuc.so.50", 10), "");
  EXPECT_EQ(probe.read(folder + "icuuc50.dll", 10), "");
  EXPECT_EQ(probe.read(folder + "missing.so", 10), "");

  std::vector<std::string> names = probe.list(folder);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"libicuuc.so.50", "libsapucum.so"}));
  EXPECT_TRUE(probe.list(folder + "none/").empty());
}

}  // namespace
}  // namespace kestrovan::platform
