// The file-system questions the library checks ask: whether a file is
// there, its first bytes, the names in a folder. Behind an interface, so
// that the checks run on an in-memory tree in tests; system_file_probe.h is
// the real one. Paths are given as the system takes them (on Windows with
// backslashes, letter case aside).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrovan::platform {

// How much of a library file is read to find what it needs: more than any
// of SAP's libraries holds; the readers find no names beyond it.
inline constexpr std::size_t kImageReadLimit = 64 * 1024 * 1024;

class FileProbe {
 public:
  virtual ~FileProbe() = default;

  // Whether a regular file (or a link to one) stands at `path`; a folder
  // does not count.
  virtual bool exists(const std::string& path) const = 0;

  // The first `limit` bytes of the file at `path`, all of a shorter one;
  // empty when it cannot be read.
  virtual std::string read(const std::string& path, std::size_t limit) const = 0;

  // The names of the entries of `folder` (ending in its separator) that
  // are no folders, in no particular order; empty when it cannot be listed.
  virtual std::vector<std::string> list(const std::string& folder) const = 0;
};

}  // namespace kestrovan::platform
