/*
 * Reports whether any entry stands at a path; lstat counts a dangling link, and empty or
 * NUL-containing names count as nothing.
 */
#include "platform/file_presence.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace kestrovan::platform {

bool anything_at(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
#ifdef _WIN32
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
#endif
}

}  // namespace kestrovan::platform
