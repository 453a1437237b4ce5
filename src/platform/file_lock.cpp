#include "platform/file_lock.h"

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrovan::platform {

namespace {

#ifdef _WIN32

std::intptr_t open_lock_file(const std::string& path, std::string& reason) {
  // The reparse point itself is opened, never what it points to.
  HANDLE file = CreateFileA(
      path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    reason = "error " + std::to_string(GetLastError());
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information) || GetFileType(file) != FILE_TYPE_DISK ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    reason = "no regular file";
    CloseHandle(file);
    return -1;
  }
  return reinterpret_cast<std::intptr_t>(file);
}

bool try_lock(std::intptr_t handle) {
  OVERLAPPED start{};
  return LockFileEx(reinterpret_cast<HANDLE>(handle),
                    LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start) != 0;
}

void unlock_and_close(std::intptr_t handle) {
  OVERLAPPED start{};
  UnlockFileEx(reinterpret_cast<HANDLE>(handle), 0, 1, 0, &start);
  CloseHandle(reinterpret_cast<HANDLE>(handle));
}

#else

std::intptr_t open_lock_file(const std::string& path, std::string& reason) {
  // O_NONBLOCK: a named pipe there must not stop the run in open().
  int descriptor =
      open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (descriptor < 0) {
    reason = errno == ELOOP ? "a symbolic link has the name" : std::strerror(errno);
    return -1;
  }
  struct stat information;
  if (fstat(descriptor, &information) != 0 || !S_ISREG(information.st_mode)) {
    reason = "no regular file";
    close(descriptor);
    return -1;
  }
  return descriptor;
}

bool try_lock(std::intptr_t handle) {
  while (true) {
    if (flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void unlock_and_close(std::intptr_t handle) {
  flock(static_cast<int>(handle), LOCK_UN);
  close(static_cast<int>(handle));
}

#endif

}  // namespace

FileLock::~FileLock() { release(); }

FileLock::Result FileLock::acquire(const std::string& path, std::chrono::milliseconds bound,
                                   std::string& reason) {
  release();
  if (path.empty() || path.find('\0') != std::string::npos) {
    reason = "no file name";
    return Result::kNotOpened;
  }
  std::intptr_t handle = open_lock_file(path, reason);
  if (handle == kNone) return Result::kNotOpened;
  const auto give_up = std::chrono::steady_clock::now() + bound;
  while (!try_lock(handle)) {
    if (std::chrono::steady_clock::now() >= give_up) {
#ifdef _WIN32
      CloseHandle(reinterpret_cast<HANDLE>(handle));
#else
      close(static_cast<int>(handle));
#endif
      return Result::kTimedOut;
    }
    sleep_milliseconds(kLockPollMilliseconds);
  }
  handle_ = handle;
  return Result::kHeld;
}

void FileLock::release() {
  if (handle_ == kNone) return;
  unlock_and_close(handle_);
  handle_ = kNone;
}

}  // namespace kestrovan::platform
