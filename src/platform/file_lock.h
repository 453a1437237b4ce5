// A lock between processes, held on a lock file in a folder that others may
// write to.
//
// The lock file is opened without following a link, created when missing,
// never truncated or written, and must be a regular file. The lock is an
// exclusive flock (POSIX) or LockFileEx (Windows) on it, tried without
// blocking every kLockPollMilliseconds, so that a lock another process never
// gives back ends the wait after a bound instead of hanging. Two FileLock
// objects contend even within one process. The lock goes with the object.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kestrovan::platform {

inline constexpr unsigned kLockPollMilliseconds = 20;

class FileLock {
 public:
  enum class Result { kHeld, kNotOpened, kTimedOut };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on `path`, waiting at most `bound`. kNotOpened sets
  // `reason` to a short text (also for a link or no regular file there).
  Result acquire(const std::string& path, std::chrono::milliseconds bound, std::string& reason);

  bool held() const { return handle_ != kNone; }

  // Gives the lock back and closes the file; nothing when none is held.
  void release();

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // the descriptor, or the Windows handle
};

}  // namespace kestrovan::platform
