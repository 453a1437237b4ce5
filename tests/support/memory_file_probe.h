// Test support: a file probe (platform/file_probe.h) over an in-memory tree
// of files, with Windows' rules for names (letter case aside) or POSIX's
// (exact). A path is a folder, ending in its separator, and a file name.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/file_probe.h"

namespace kestrovan::testing_support {

class MemoryFileProbe : public platform::FileProbe {
 public:
  explicit MemoryFileProbe(bool ignore_case = true) : ignore_case_(ignore_case) {}

  void add(const std::string& path, const std::string& content) {
    files_[key(path)] = {path, content};
  }
  void remove(const std::string& path) { files_.erase(key(path)); }

  bool exists(const std::string& path) const override { return files_.count(key(path)) > 0; }
  std::string read(const std::string& path, std::size_t limit) const override {
    auto file = files_.find(key(path));
    return file == files_.end() ? std::string() : file->second.content.substr(0, limit);
  }
  std::vector<std::string> list(const std::string& folder) const override {
    std::vector<std::string> names;
    for (const auto& [k, file] : files_) {
      if (k.size() > folder.size() && k.compare(0, folder.size(), key(folder)) == 0 &&
          file.path.find_first_of("\\/", folder.size()) == std::string::npos) {
        names.push_back(file.path.substr(folder.size()));
      }
    }
    return names;
  }

 private:
  struct File {
    std::string path, content;
  };
  std::string key(std::string path) const {
    if (ignore_case_) {
      std::transform(path.begin(), path.end(), path.begin(),
                     [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    }
    return path;
  }

  bool ignore_case_;
  std::map<std::string, File> files_;
};

}  // namespace kestrovan::testing_support
