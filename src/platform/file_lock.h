// A lock between processes, held on a lock file in a folder that others may
// write to: SapRfc.lck, and the lock beside a profile's refusal record.
//
// The lock file is kept for the sensor's own account alone
// (owner_only_file.h): opened without following a link, created owner-only
// when missing, an own file that others may open narrowed to owner-only,
// another account's file refused; never truncated or written, a regular
// file with a single name. The lock is an exclusive flock (POSIX) or
// LockFileEx (Windows) on it, tried without blocking every
// kLockPollMilliseconds, so that a lock another process never gives back
// ends the wait instead of hanging. How long an acquisition may wait, a
// WaitBudget that the run's acquisitions share decides. Two FileLock objects
// contend even within one process. The lock goes with the object.
//
// A FileLock is used by one thread at a time; probe_lock_file() by any.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "common/wait_budget.h"

namespace kestrovan::platform {

inline constexpr unsigned kLockPollMilliseconds = 20;

class FileLock {
 public:
  enum class Result {
    kHeld,        // the lock is this object's until release()
    kNotOpened,   // `reason`: why (a link, no regular file, more than one name, a system error)
    kOtherOwner,  // `reason`: the owning account's name, empty when it cannot be told
    kTimedOut,    // another holds the lock, and the wait ran out (or the budget was spent)
  };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on `path`: at once when it is free, whatever the budget;
  // otherwise waits as long as `budget` allows (kTimedOut at once when it is
  // spent). A lock this object held before is given back first.
  Result acquire(const std::string& path, WaitBudget& budget, std::string& reason);

  // The same with a budget of its own: waits at most `bound`.
  Result acquire(const std::string& path, std::chrono::milliseconds bound, std::string& reason);

  bool held() const { return handle_ != kNone; }

  // Gives the lock back and closes the file; nothing when none is held.
  void release();

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // the descriptor, or the Windows handle
};

// What stands at a lock file's name now, told without creating, narrowing or
// writing anything (for --check).
struct LockFileProbe {
  enum class State {
    kMissing,     // nothing there: a run would create it
    kFree,        // an own lock file that nobody holds now
    kHeld,        // an own lock file that another process (or FileLock) holds now
    kOtherOwner,  // `detail`: the owning account's name, empty when it cannot be told
    kUnusable,    // `detail`: why a run could not use it
  };
  State state = State::kUnusable;
  std::string detail;
  // kFree, kHeld: others may open the file; a run narrows it to owner-only.
  bool open_to_others = false;
};

// Why a lock file of another account (kOtherOwner, its name `owner`, empty
// when it cannot be told) cannot be used, and what to do, for the errors
// that name it.
std::string other_owner_reason(const std::string& owner);

// Takes the lock for an instant to tell kFree from kHeld, and gives it back
// at once: a run trying at that instant waits one poll longer.
LockFileProbe probe_lock_file(const std::string& path);

}  // namespace kestrovan::platform
