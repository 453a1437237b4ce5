#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <pwd.h>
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

// The permission bits of a file (without following a link).
unsigned mode_of(const std::string& name) {
  struct stat information;
  if (lstat(name.c_str(), &information) != 0) return ~0u;
  return information.st_mode & 07777;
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
  ASSERT_EQ(chmod("victim2", 0644), 0);
  std::filesystem::create_symlink("victim2", "link.lck");
  ASSERT_EQ(mkfifo("pipe.lck", 0600), 0);
  // A second name of a file elsewhere: narrowing it would narrow that file.
  write("victim3", "");
  ASSERT_EQ(chmod("victim3", 0644), 0);
  std::filesystem::create_hard_link("victim3", "second-name.lck");
  for (const char* name :
       {"folder.lck", "dangling.lck", "link.lck", "pipe.lck", "second-name.lck"}) {
    reason.clear();
    EXPECT_EQ(lock.acquire(name, 0ms, reason), FileLock::Result::kNotOpened) << name;
    EXPECT_FALSE(reason.empty()) << name;
  }
  EXPECT_FALSE(exists("victim"));
  EXPECT_EQ(mode_of("victim2"), 0644u);
  EXPECT_EQ(mode_of("victim3"), 0644u);
}

TEST_F(FileLockTest, CreatedForItsOwnerAloneWhateverTheUmask) {
  for (mode_t mask : {0000, 0022, 0277}) {
    const std::string name = "new-" + std::to_string(mask) + ".lck";
    const mode_t before = umask(mask);
    FileLock lock;
    std::string reason;
    EXPECT_EQ(lock.acquire(name, 0ms, reason), FileLock::Result::kHeld) << reason;
    umask(before);
    EXPECT_EQ(mode_of(name), 0600u) << "umask " << std::oct << mask;
  }
}

TEST_F(FileLockTest, AnOwnFileOthersMayOpenIsNarrowedToItsOwnerAndUsed) {
  for (unsigned mode : {0644u, 0666u, 0640u, 0604u, 0400u}) {
    write("SapRfc.lck", "kept");
    ASSERT_EQ(chmod("SapRfc.lck", mode), 0);
    FileLock lock;
    std::string reason;
    EXPECT_EQ(lock.acquire("SapRfc.lck", 0ms, reason), FileLock::Result::kHeld) << reason;
    EXPECT_EQ(mode_of("SapRfc.lck"), 0600u) << "mode " << std::oct << mode;
    EXPECT_EQ(read("SapRfc.lck"), "kept");
    lock.release();
    std::filesystem::remove("SapRfc.lck");
  }
}

// The name the system gives the account `uid`, as the refusal names it.
std::string account_of(uid_t uid) {
  const passwd* entry = getpwuid(uid);
  return entry ? entry->pw_name : "uid " + std::to_string(uid);
}

constexpr uid_t kNobody = 65534;

// Another account's file is refused, also by root, who could open it: its
// owner could hold the lock, or open it to others again, at will.
TEST_F(FileLockTest, AnotherAccountsFileIsRefusedWhoeverRuns) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another account needs root";
  for (unsigned mode : {0644u, 0600u}) {
    write("SapRfc.lck", "theirs");
    ASSERT_EQ(chmod("SapRfc.lck", mode), 0);
    ASSERT_EQ(chown("SapRfc.lck", kNobody, kNobody), 0);
    FileLock lock;
    std::string reason;
    EXPECT_EQ(lock.acquire("SapRfc.lck", 0ms, reason), FileLock::Result::kOtherOwner);
    EXPECT_EQ(reason, account_of(kNobody));
    EXPECT_FALSE(lock.held());
    const LockFileProbe probe = probe_lock_file("SapRfc.lck");
    EXPECT_EQ(probe.state, LockFileProbe::State::kOtherOwner);
    EXPECT_EQ(probe.detail, account_of(kNobody));
    // Left as it is.
    struct stat information;
    ASSERT_EQ(lstat("SapRfc.lck", &information), 0);
    EXPECT_EQ(information.st_uid, kNobody);
    EXPECT_EQ(information.st_mode & 07777, mode);
    std::filesystem::remove("SapRfc.lck");
  }
}

// An account that may not even open the other account's file learns whose
// it is; one that may open it refuses it all the same.
TEST_F(FileLockTest, AnotherAccountsFileIsRefusedAlsoWhereItCannotBeOpened) {
  if (geteuid() != 0) GTEST_SKIP() << "taking on another account needs root";
  write("closed.lck", "");
  ASSERT_EQ(chmod("closed.lck", 0600), 0);
  write("open.lck", "");
  ASSERT_EQ(chmod("open.lck", 0644), 0);
  ASSERT_EQ(chmod(".", 0755), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(10);
    int failures = 0;
    for (const char* name : {"closed.lck", "open.lck"}) {
      FileLock lock;
      std::string reason;
      if (lock.acquire(name, 0ms, reason) != FileLock::Result::kOtherOwner) failures |= 1;
      if (reason != account_of(0)) failures |= 2;
      if (probe_lock_file(name).state != LockFileProbe::State::kOtherOwner) failures |= 4;
    }
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused, 2: owner not named, 4: probe, 10: setuid";
  EXPECT_EQ(mode_of("open.lck"), 0644u);
}

TEST_F(FileLockTest, ProbeTellsWhatStandsThereAndChangesNothing) {
  EXPECT_EQ(probe_lock_file("SapRfc.lck").state, LockFileProbe::State::kMissing);
  EXPECT_FALSE(exists("SapRfc.lck"));

  write("SapRfc.lck", "kept");
  ASSERT_EQ(chmod("SapRfc.lck", 0644), 0);
  LockFileProbe probe = probe_lock_file("SapRfc.lck");
  EXPECT_EQ(probe.state, LockFileProbe::State::kFree);
  EXPECT_TRUE(probe.open_to_others);
  EXPECT_EQ(mode_of("SapRfc.lck"), 0644u);

  FileLock holder;
  std::string reason;
  ASSERT_EQ(holder.acquire("SapRfc.lck", 0ms, reason), FileLock::Result::kHeld);
  probe = probe_lock_file("SapRfc.lck");
  EXPECT_EQ(probe.state, LockFileProbe::State::kHeld);
  EXPECT_FALSE(probe.open_to_others);  // narrowed by the holder
  // The probe took nothing away from the holder.
  FileLock other;
  EXPECT_EQ(other.acquire("SapRfc.lck", 0ms, reason), FileLock::Result::kTimedOut);
  holder.release();
  EXPECT_EQ(probe_lock_file("SapRfc.lck").state, LockFileProbe::State::kFree);
  EXPECT_EQ(read("SapRfc.lck"), "kept");

  std::filesystem::create_symlink("victim", "link.lck");
  std::filesystem::create_directory("folder.lck");
  for (const char* name : {"link.lck", "folder.lck", ""}) {
    probe = probe_lock_file(name);
    EXPECT_EQ(probe.state, LockFileProbe::State::kUnusable) << name;
    EXPECT_FALSE(probe.detail.empty()) << name;
  }
  EXPECT_FALSE(exists("victim"));
}

// One budget for all of a run's locks: once a wait has run out, every later
// acquisition that must wait fails at once, on any lock file; one that finds
// its lock free still gets it.
TEST_F(FileLockTest, TheRunsAcquisitionsDrawOnOneBudget) {
  FileLock refusal_holder, ini_holder;
  std::string reason;
  ASSERT_EQ(refusal_holder.acquire("PRD.P00.refused.lck", 0ms, reason), FileLock::Result::kHeld);
  ASSERT_EQ(ini_holder.acquire("SapRfc.lck", 0ms, reason), FileLock::Result::kHeld);
  WaitBudget budget(300ms);
  FileLock lock;
  auto begun = Clock::now();
  EXPECT_EQ(lock.acquire("SapRfc.lck", budget, reason), FileLock::Result::kTimedOut);
  EXPECT_GE(Clock::now() - begun, 295ms);
  EXPECT_TRUE(budget.spent());

  begun = Clock::now();
  EXPECT_EQ(lock.acquire("SapRfc.lck", budget, reason), FileLock::Result::kTimedOut);
  EXPECT_EQ(lock.acquire("PRD.P00.refused.lck", budget, reason), FileLock::Result::kTimedOut);
  // No wait: with budgets of their own the two would take 600 ms.
  EXPECT_LT(Clock::now() - begun, 250ms);

  ini_holder.release();
  EXPECT_EQ(lock.acquire("SapRfc.lck", budget, reason), FileLock::Result::kHeld);
}

}  // namespace
}  // namespace kestrovan::platform
