// Reading a file whole, within a size limit: every file the sensor reads
// whole has a limit that no real file reaches, so that a file of gigabytes
// (a copy gone wrong, a log written to the wrong name) ends the run with a
// clear error instead of taking the probe's memory.
//
// A file whose size says it is beyond the limit is refused before a byte of
// it is read. A file that grows while it is read, or a stream that has no
// size, is refused at the first byte beyond the limit: never more than
// `limit` + 1 bytes are held. Any thread may call these for a file of its
// own.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kestrovan::platform {

inline constexpr std::size_t kMebibyte = std::size_t{1} << 20;

enum class WholeRead {
  kRead,        // all of it, within the limit
  kCannotOpen,  // no regular file that may be read (read_file_within only)
  kTooLarge,    // beyond the limit: `content` is left empty
  kReadFailed,  // a read error: `content` holds the bytes before it
};

// Reads the rest of `file` (all of it when just opened) into `content`, at
// most `limit` bytes. The caller keeps and closes `file`.
WholeRead read_rest_within(std::FILE* file, std::size_t limit, std::string& content);

// Opens `path` as open_for_reading does and reads it whole within `limit`.
WholeRead read_file_within(const std::string& path, std::size_t limit, std::string& content);

// "16 MiB" for a limit of whole mebibytes, else "N bytes": the limit as the
// messages name it.
std::string size_limit_text(std::size_t limit);

}  // namespace kestrovan::platform
