/*
 * Replaces a file by writing the content into a freshly created temporary file beside it and
 * renaming that file over the target. replace_file draws a name with temporary_name.
 * write_new_file then creates that file exclusively and writes it fully, removing it on any
 * failure. rename_over moves it onto the target, and a failed rename removes the temporary. Only
 * an exclusive creation that failed because the name exists leads to another name, up to
 * kTemporaryNameTries.
 */
#include "platform/replace_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrovan::platform {

namespace {

// Names tried for the temporary file before giving up: another process that
// happens to draw the same name makes the exclusive creation fail.
constexpr int kTemporaryNameTries = 8;

// A name beside `path` that no other writer uses: the process id, a count
// within the process and a random number.
std::string temporary_name(const std::string& path) {
  // Shared by all threads; the atomic increment gives each call within the process a different
  // count.
  static std::atomic<unsigned> count{0};
  // Drawn once per process and cut to at most five digits, giving names such as
  // "conf.ini.tmp-4242-0-12345".
  static const unsigned long salt = std::random_device{}();
#ifdef _WIN32
  const unsigned long process = GetCurrentProcessId();
#else
  const unsigned long process = static_cast<unsigned long>(getpid());
#endif
  return path + ".tmp-" + std::to_string(process) + "-" + std::to_string(count++) + "-" +
         std::to_string(salt % 100000);
}

#ifdef _WIN32

std::string system_reason(DWORD code) { return "error " + std::to_string(code); }

bool write_new_file(const std::string& name, std::string_view content, std::string& reason,
                    bool& name_taken) {
  name_taken = false;
  // CREATE_NEW fails when anything already exists at the name, and share mode 0 keeps other
  // processes from opening the file while it is written.
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    name_taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    reason = system_reason(code);
    return false;
  }
  bool written = true;
  while (written && !content.empty()) {
    // Writes at most 1 MiB per call so the size fits a DWORD; requiring done > 0 stops the loop
    // when nothing is written.
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 20));
    DWORD done = 0;
    written = WriteFile(file, content.data(), chunk, &done, nullptr) && done > 0;
    if (written) content.remove_prefix(done);
  }
  if (!written) reason = system_reason(GetLastError());
  // A close failure counts only if the writes succeeded, so the first error stays the reason.
  if (!CloseHandle(file) && written) {
    reason = system_reason(GetLastError());
    written = false;
  }
  if (!written) DeleteFileA(name.c_str());
  return written;
}

bool is_plain_directory(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // A folder that is a reparse point is not counted here, so MoveFileExA decides about it.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool rename_over(const std::string& from, const std::string& to, std::string& reason) {
  if (is_plain_directory(to)) {
    reason = "a folder has the name";
    return false;
  }
  // Refusals that mean another process holds the target are retried every 20 ms until the
  // deadline, about a hundred tries for 2000 ms; any other error fails at once.
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplaceRetryMilliseconds);
  while (true) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DWORD code = GetLastError();
    const bool busy = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ||
                      code == ERROR_LOCK_VIOLATION;
    if (!busy || std::chrono::steady_clock::now() >= give_up) {
      reason = system_reason(code);
      return false;
    }
    sleep_milliseconds(20);
  }
}

void remove_temporary(const std::string& name) { DeleteFileA(name.c_str()); }

#else

bool write_new_file(const std::string& name, std::string_view content, std::string& reason,
                    bool& name_taken) {
  name_taken = false;
  // O_CREAT with O_EXCL fails with EEXIST on any existing entry, a symbolic link included, so
  // nothing standing at the name is ever opened. Mode 0600 keeps the temporary private to its
  // owner.
  int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    name_taken = errno == EEXIST;
    reason = std::strerror(errno);
    return false;
  }
  bool written = true;
  while (written && !content.empty()) {
    ssize_t done = write(descriptor, content.data(), content.size());
    // A write interrupted by a signal before writing anything is tried again; a partial write
    // moves the view forward and loops.
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      reason = done < 0 ? std::strerror(errno) : "nothing written";
      written = false;
    } else {
      content.remove_prefix(static_cast<std::size_t>(done));
    }
  }
  if (close(descriptor) != 0 && written) {
    reason = std::strerror(errno);
    written = false;
  }
  if (!written) unlink(name.c_str());
  return written;
}

bool rename_over(const std::string& from, const std::string& to, std::string& reason) {
  // rename replaces the name itself, so a link or a pipe standing there is swapped out without
  // being followed; over a folder, it fails.
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

void remove_temporary(const std::string& name) { unlink(name.c_str()); }

#endif

}  // namespace

bool replace_file(const std::string& path, std::string_view content, std::string& reason) {
  // An embedded NUL would make c_str() name a shorter path.
  if (path.empty() || path.find('\0') != std::string::npos) {
    reason = "no file name";
    return false;
  }
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    const std::string temporary = temporary_name(path);
    bool name_taken = false;
    if (!write_new_file(temporary, content, reason, name_taken)) {
      // Only a name collision is worth another name; any other failure ends here with reason set.
      // After the last try, reason holds the last creation error.
      if (name_taken) continue;
      return false;
    }
    if (rename_over(temporary, path, reason)) return true;
    // The target is untouched when the rename fails, so only the temporary needs removing.
    remove_temporary(temporary);
    return false;
  }
  return false;
}

}  // namespace kestrovan::platform
