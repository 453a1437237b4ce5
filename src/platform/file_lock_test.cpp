#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_directory.h"

namespace kestrovan::platform {
namespace {

using testing_support::TestDirectory;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class FileLockTest : public TestDirectory {};

TEST_F(FileLockTest, SecondHolderWaitsForItsBoundThenGetsTheLockOnceGivenBack) {
  write("SapRfc.lck", "kept");
  FileLock first, second;
  std::string reason;
  ASSERT_EQ(first.acquire("SapRfc.lck", 0ms, reason), FileLock::Result::kHeld);
  const auto begun = Clock::now();
  EXPECT_EQ(second.acquire("SapRfc.lck", 150ms, reason), FileLock::Result::kTimedOut);
  EXPECT_GE(Clock::now() - begun, 150ms);
  EXPECT_LT(Clock::now() - begun, 3s);
  EXPECT_FALSE(second.held());
  first.release();
  EXPECT_EQ(second.acquire("SapRfc.lck", 0ms, reason), FileLock::Result::kHeld);
  // The lock file is never truncated or written.
  EXPECT_EQ(read("SapRfc.lck"), "kept");
}

TEST_F(FileLockTest, ALockInAnotherProcessHoldsUntilThatProcessEnds) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock held;
    std::string ignored;
    if (held.acquire("SapRfc.lck", 0ms, ignored) != FileLock::Result::kHeld) _exit(1);
    char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) _exit(1);
    usleep(400 * 1000);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  FileLock waiting;
  std::string reason;
  EXPECT_EQ(waiting.acquire("SapRfc.lck", 50ms, reason), FileLock::Result::kTimedOut);
  // Held again once the other process has ended (the lock goes with it).
  EXPECT_EQ(waiting.acquire("SapRfc.lck", 5s, reason), FileLock::Result::kHeld);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(FileLockTest, CreatedWhenMissingButNeverThroughALinkOrOnAnythingElse) {
  FileLock lock;
  std::string reason;
  EXPECT_EQ(lock.acquire("new.lck", 0ms, reason), FileLock::Result::kHeld);
  EXPECT_TRUE(std::filesystem::is_regular_file("new.lck"));
  lock.release();

  std::filesystem::create_directory("folder.lck");
  std::filesystem::create_symlink("victim", "dangling.lck");
  write("victim2", "");
  std::filesystem::create_symlink("victim2", "link.lck");
  ASSERT_EQ(mkfifo("pipe.lck", 0600), 0);
  for (const char* name : {"folder.lck", "dangling.lck", "link.lck", "pipe.lck"}) {
    reason.clear();
    EXPECT_EQ(lock.acquire(name, 0ms, reason), FileLock::Result::kNotOpened) << name;
    EXPECT_FALSE(reason.empty()) << name;
  }
  EXPECT_FALSE(exists("victim"));
}

}  // namespace
}  // namespace kestrovan::platform
