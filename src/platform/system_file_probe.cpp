/*
 * Answers the file probe's questions from the real file system through the Windows or POSIX calls:
 * whether a path is a regular file, what its first bytes are, and which names that are not folders
 * a folder holds. Each method closes whatever it opens before it returns.
 */
#include "platform/system_file_probe.h"

#include <cstdio>

#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace kestrovan::platform {

bool SystemFileProbe::exists(const std::string& path) const {
  // A path with an embedded NUL would reach the system cut short at c_str(), naming another file,
  // so it counts as absent, as an empty path does.
  if (path.empty() || path.find('\0') != std::string::npos) return false;
#ifdef _WIN32
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
#endif
}

std::string SystemFileProbe::read(const std::string& path, std::size_t limit) const {
  std::FILE* file = open_for_reading(path);
  if (!file) return {};
  // In steps, so that a short file never costs the whole limit in memory.
  constexpr std::size_t kStep = 64 * 1024;
  std::string bytes;
  while (bytes.size() < limit) {
    std::size_t before = bytes.size();
    // Each step asks for at most 64 KiB. With a limit of 1 MiB and a file of 100003 bytes, the
    // steps get 65536, then 34467 of 65536, and that short read ends the loop.
    std::size_t want = limit - before < kStep ? limit - before : kStep;
    bytes.resize(before + want);
    std::size_t got = std::fread(bytes.data() + before, 1, want, file);
    bytes.resize(before + got);
    if (got < want) break;
  }
  std::fclose(file);
  return bytes;
}

std::vector<std::string> SystemFileProbe::list(const std::string& folder) const {
  std::vector<std::string> names;
#ifdef _WIN32
  WIN32_FIND_DATAA entry;
  // The pattern is the folder followed by "*", so the folder is expected to end in a separator.
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(entry.cFileName);
  } while (names.size() < kFolderListingLimit && FindNextFileA(search, &entry));
  FindClose(search);
#else
  DIR* directory = opendir(folder.c_str());
  if (!directory) return names;
  while (names.size() < kFolderListingLimit) {
    const dirent* entry = readdir(directory);
    if (!entry) break;
    if (entry->d_type == DT_DIR) continue;
    names.emplace_back(entry->d_name);
  }
  closedir(directory);
#endif
  return names;
}

}  // namespace kestrovan::platform
