// The file probe (file_probe.h) over the real file system. No state: safe
// from any thread.
#pragma once

#include <cstddef>

#include "platform/file_probe.h"

namespace kestrovan::platform {

// The most names taken from one folder; a system folder holds a few
// thousand.
inline constexpr std::size_t kFolderListingLimit = 100000;

class SystemFileProbe : public FileProbe {
 public:
  bool exists(const std::string& path) const override;
  std::string read(const std::string& path, std::size_t limit) const override;
  // At most kFolderListingLimit names.
  std::vector<std::string> list(const std::string& folder) const override;
};

}  // namespace kestrovan::platform
