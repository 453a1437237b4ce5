#include "platform/file_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/test_directory.h"

namespace kestrovan::platform {
namespace {

using testing_support::TestDirectory;
namespace fs = std::filesystem;

class FileChecks : public TestDirectory {};

TEST_F(FileChecks, OnlyARegularFileIsRemoved) {
  write("plain", "x");
  fs::create_directory("folder");
  write("target", "kept");
  fs::create_symlink("target", "link");
  remove_regular_file("plain");
  remove_regular_file("folder");
  remove_regular_file("link");
  remove_regular_file("missing");
  EXPECT_FALSE(exists("plain"));
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_TRUE(fs::is_symlink("link"));
  EXPECT_EQ(read("target"), "kept");
}

TEST_F(FileChecks, OnlyAFileOfItsOwnIsReadAtItsName) {
  write("plain", "own");
  write("target", "elsewhere");
  fs::create_symlink("target", "link");
  fs::create_hard_link("target", "second-name");
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::FILE* file = open_plain_file_for_reading("plain");
  ASSERT_NE(file, nullptr);
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, file), 3u);
  EXPECT_STREQ(text, "own");
  std::fclose(file);
  for (const char* path : {"link", "second-name", "folder", "pipe", "missing"}) {
    EXPECT_EQ(open_plain_file_for_reading(path), nullptr) << path;
  }
}

TEST_F(FileChecks, WritableByGroupOrOthers) {
  write("file", "");
  fs::create_directory("folder");
  struct Row {
    fs::perms mode;
    std::string reason;
  };
  const Row rows[] = {{fs::perms(0644), ""},
                      {fs::perms(0600), ""},
                      {fs::perms(0664), "its group may write"},
                      {fs::perms(0646), "others may write"},
                      {fs::perms(0666), "others may write"}};
  for (const Row& row : rows) {
    for (const char* path : {"file", "folder"}) {
      fs::permissions(
          path, row.mode | (std::string(path) == "folder" ? fs::perms(0700) : fs::perms::none));
      EXPECT_EQ(writable_by_others(path), row.reason) << path << " " << int(row.mode);
    }
  }
  EXPECT_EQ(writable_by_others("missing"), "");
}

// The folder a refusal record would go to: asked without creating anything.
// The tests run as root, who may write anywhere but to a folder of a
// read-only file system; another user is tried in a child process.
TEST_F(FileChecks, WhetherANewFileMayBeCreatedInAFolder) {
  fs::create_directory("folder");
  EXPECT_EQ(why_no_new_file_in("folder"), "");
  EXPECT_EQ(why_no_new_file_in(""), "");
  EXPECT_NE(why_no_new_file_in("missing"), "");
  EXPECT_TRUE(fs::is_empty("folder"));
  if (geteuid() != 0) GTEST_SKIP() << "the check as another user needs root";
  fs::permissions("folder", fs::perms(0755));
  const pid_t child = fork();
  if (child == 0) {
    // As nobody: neither the test's folder (root's, 0755) nor its parent.
    const bool refused = setuid(65534) == 0 && !why_no_new_file_in("folder").empty();
    _exit(refused ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Here, on POSIX, only a path from "/" is absolute: a Windows path names a
// file in the working directory.
TEST_F(FileChecks, AbsolutePathsOfThisSystem) {
  for (const char* path : {"/usr/lib/x.so", "/x"}) EXPECT_TRUE(is_absolute_path(path)) << path;
  for (const char* path :
       {"", "x.dll", "lib/x.so", "C:\\x.dll", "C:/x.dll", "\\x.dll", "\\\\server\\x.dll", "C:x"})
    EXPECT_FALSE(is_absolute_path(path)) << path;
}

}  // namespace
}  // namespace kestrovan::platform
