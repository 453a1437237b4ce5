/*
 * Tests replace_file in a scratch directory from TestDirectory. It covers plain replacement with
 * small, large and empty content, replacement of a symbolic link and of a named pipe, and failure
 * on a folder or a missing parent folder. Each test counts the directory's entries so that no
 * temporary file is left behind.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/test_directory.h"

namespace kestrovan::platform {
namespace {

namespace fs = std::filesystem;

class ReplaceFile : public testing_support::TestDirectory {
 protected:
  // Every entry of the working directory but the given ones: no temporary
  // file may be left.
  static std::size_t entries() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("."), fs::directory_iterator()));
  }
};

TEST_F(ReplaceFile, WritesANewFileAndReplacesAnOldOne) {
  std::string reason;
  ASSERT_TRUE(replace_file("target", "first", reason)) << reason;
  EXPECT_EQ(read("target"), "first");
  ASSERT_TRUE(replace_file("target", std::string(200000, 'x'), reason)) << reason;
  EXPECT_EQ(read("target"), std::string(200000, 'x'));
  ASSERT_TRUE(replace_file("target", "", reason)) << reason;
  EXPECT_EQ(read("target"), "");
  // Only the target itself is left.
  EXPECT_EQ(entries(), 1u);
}

// What stands at the name is replaced, never written through or opened.
TEST_F(ReplaceFile, ReplacesALinkAndAPipeInsteadOfFollowingThem) {
  fs::create_directory("outside");
  write("outside/victim", "keep");
  fs::create_symlink("outside/victim", "linked");
  // Opening this pipe for writing would wait for a reader, so the test would hang if replace_file
  // opened what stands at the name.
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::string reason;
  ASSERT_TRUE(replace_file("linked", "new", reason)) << reason;
  ASSERT_TRUE(replace_file("pipe", "new", reason)) << reason;
  EXPECT_EQ(read("outside/victim"), "keep");
  EXPECT_FALSE(fs::is_symlink("linked"));
  EXPECT_EQ(read("linked"), "new");
  EXPECT_TRUE(fs::is_regular_file("pipe"));
  // The three entries are outside, linked and pipe.
  EXPECT_EQ(entries(), 3u);
}

TEST_F(ReplaceFile, AFolderAtTheNameFailsAndLeavesNothing) {
  fs::create_directory("target");
  write("target/inside", "x");
  std::string reason;
  EXPECT_FALSE(replace_file("target", "new", reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(read("target/inside"), "x");
  EXPECT_EQ(entries(), 1u);
  // Creating the temporary fails in a folder that does not exist, before any rename is tried.
  EXPECT_FALSE(replace_file("missing-folder/target", "new", reason));
  EXPECT_EQ(entries(), 1u);
}

}  // namespace
}  // namespace kestrovan::platform
