/*
 * Takes an exclusive, non-blocking lock on an owner-only lock file and retries it in short sleeps
 * until a WaitBudget runs out. acquire opens the file through open_owner_only_file, turns its
 * refusal states into a Result, tries once, then polls through wait_for_lock. On failure the
 * handle is closed; on success it stays in handle_ until release unlocks and closes it.
 * probe_lock_file opens the file without changing it and takes the lock only for an instant.
 */
#include "platform/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/owner_only_file.h"
#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/file.h>
#endif

namespace kestrovan::platform {

namespace {

// kFailed carries its text in `reason`; kBusy means another holder has it.
enum class Attempt { kTaken, kBusy, kFailed };

#ifdef _WIN32

Attempt try_lock(std::intptr_t handle, std::string& reason) {
  OVERLAPPED start{};
  if (LockFileEx(reinterpret_cast<HANDLE>(handle),
                 LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
    return Attempt::kTaken;
  }
  const DWORD code = GetLastError();
  if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return Attempt::kBusy;
  reason = "cannot be locked: error " + std::to_string(code);
  return Attempt::kFailed;
}

void unlock(std::intptr_t handle) {
  OVERLAPPED start{};
  UnlockFileEx(reinterpret_cast<HANDLE>(handle), 0, 1, 0, &start);
}

#else

Attempt try_lock(std::intptr_t handle, std::string& reason) {
  // A signal that interrupts flock (EINTR) repeats the attempt instead of failing it.
  while (true) {
    if (flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) == 0) return Attempt::kTaken;
    // flock locks belong to the open file, so a second open of the same file, even in this
    // process, contends here.
    if (errno == EWOULDBLOCK) return Attempt::kBusy;
    if (errno != EINTR) {
      reason = std::string("cannot be locked: ") + std::strerror(errno);
      return Attempt::kFailed;
    }
  }
}

void unlock(std::intptr_t handle) { flock(static_cast<int>(handle), LOCK_UN); }

#endif

bool usable_name(const std::string& path) {
  // An embedded NUL would cut the name short at the system call.
  return !path.empty() && path.find('\0') == std::string::npos;
}

// Waits for the lock on an open lock file while `budget` allows.
Attempt wait_for_lock(std::intptr_t handle, WaitBudget& budget, std::string& reason) {
  WaitBudget::Wait wait(budget);
  while (true) {
    const auto left = wait.left();
    if (left <= WaitBudget::Clock::duration::zero()) return Attempt::kBusy;
    // Each pause is the smaller of what is left and one poll, rounded up: 45 ms left gives 20 ms,
    // 0.3 ms left gives 1 ms rather than 0, so the loop never spins without sleeping.
    const auto pause =
        std::min<std::chrono::milliseconds>(std::chrono::ceil<std::chrono::milliseconds>(left),
                                            std::chrono::milliseconds(kLockPollMilliseconds));
    sleep_milliseconds(static_cast<unsigned>(pause.count()));
    const Attempt attempt = try_lock(handle, reason);
    if (attempt != Attempt::kBusy) return attempt;
  }
}

}  // namespace

FileLock::~FileLock() { release(); }

FileLock::Result FileLock::acquire(const std::string& path, WaitBudget& budget,
                                   std::string& reason) {
  // Gives back any earlier lock first, so its handle is neither leaked nor left locked.
  release();
  if (!usable_name(path)) {
    reason = "no file name";
    return Result::kNotOpened;
  }
  OwnerOnlyFile file = open_owner_only_file(path, OwnerOnlyOpen::kCreateOrNarrow);
  switch (file.state) {
    case OwnerOnlyFile::State::kOpened:
      break;
    case OwnerOnlyFile::State::kOtherOwner:
      reason = file.detail;
      return Result::kOtherOwner;
    case OwnerOnlyFile::State::kMissing:
    case OwnerOnlyFile::State::kUnusable:
      reason = file.detail;
      return Result::kNotOpened;
  }
  // The first try comes before any look at the budget, so a free lock is taken even when the
  // budget is spent.
  Attempt attempt = try_lock(file.handle, reason);
  if (attempt == Attempt::kBusy) attempt = wait_for_lock(file.handle, budget, reason);
  if (attempt != Attempt::kTaken) {
    // Only handle_ keeps a handle open; every other path closes it.
    close_owner_only_file(file.handle);
    return attempt == Attempt::kBusy ? Result::kTimedOut : Result::kNotOpened;
  }
  handle_ = file.handle;
  return Result::kHeld;
}

FileLock::Result FileLock::acquire(const std::string& path, std::chrono::milliseconds bound,
                                   std::string& reason) {
  WaitBudget budget(bound);
  return acquire(path, budget, reason);
}

void FileLock::release() {
  if (handle_ == kNone) return;
  unlock(handle_);
  close_owner_only_file(handle_);
  handle_ = kNone;
}

LockFileProbe probe_lock_file(const std::string& path) {
  LockFileProbe probe;
  if (!usable_name(path)) {
    probe.detail = "no file name";
    return probe;
  }
  OwnerOnlyFile file = open_owner_only_file(path, OwnerOnlyOpen::kExamine);
  probe.detail = file.detail;
  switch (file.state) {
    case OwnerOnlyFile::State::kOpened:
      break;
    case OwnerOnlyFile::State::kMissing:
      probe.state = LockFileProbe::State::kMissing;
      return probe;
    case OwnerOnlyFile::State::kOtherOwner:
      probe.state = LockFileProbe::State::kOtherOwner;
      return probe;
    case OwnerOnlyFile::State::kUnusable:
      probe.state = LockFileProbe::State::kUnusable;
      return probe;
  }
  probe.open_to_others = file.open_to_others;
  // A failing try_lock writes its text over the detail from opening.
  switch (try_lock(file.handle, probe.detail)) {
    case Attempt::kTaken:
      // Given back at once, so a probe never keeps a holder out beyond this instant.
      unlock(file.handle);
      probe.state = LockFileProbe::State::kFree;
      break;
    case Attempt::kBusy:
      probe.state = LockFileProbe::State::kHeld;
      break;
    case Attempt::kFailed:
      probe.state = LockFileProbe::State::kUnusable;
      break;
  }
  close_owner_only_file(file.handle);
  return probe;
}

std::string other_owner_reason(const std::string& owner) {
  return "it belongs to " +
         (owner.empty() ? std::string("another account") : "the account " + owner) +
         ": an administrator deletes it, and the sensor creates its own";
}

}  // namespace kestrovan::platform
