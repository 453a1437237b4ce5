// Bounded line reading as the sensor's text files need it: one read takes at
// most `max_chars` characters or runs through the next line feed, whichever
// comes first, so the rest of a longer line arrives as a line of its own. A
// line ends with LF, CR LF or a CR alone; the line end is not part of it.
// Files an administrator writes are read through TextLines, which turns
// UTF-16 into UTF-8 and drops a byte-order mark (common/text_encoding.h).
// A file that is read whole is read within a size limit
// (platform/whole_file.h).
#pragma once

#include <cstdio>
#include <string>

#include "platform/whole_file.h"

namespace kestrovan::platform {

// A `max_chars` that never cuts: the line is read whole, however long.
inline constexpr std::size_t kWholeLine = static_cast<std::size_t>(-1);

// Reads the next piece into `line`. Returns false at the end of the file when
// nothing was read.
bool read_line(std::FILE* file, std::size_t max_chars, std::string& line);

// The lines of a file just opened, decoded: the file is read to its end at
// once, within `size_limit` bytes, then handed out line by line as read_line
// does. A file beyond the limit gives no line at all (too_large()).
class TextLines {
 public:
  TextLines(std::FILE* file, std::size_t size_limit);
  // Reads the next piece into `line`; false at the end when nothing was read.
  bool next(std::size_t max_chars, std::string& line);
  // The file was beyond the size limit and was not read.
  bool too_large() const { return too_large_; }

 private:
  std::string text_;
  std::size_t at_ = 0;
  bool too_large_ = false;
};

// Reads a whole file within `limit` bytes and decodes it (UTF-16 to UTF-8,
// no byte-order mark).
WholeRead read_text_file(const std::string& path, std::size_t limit, std::string& text);

}  // namespace kestrovan::platform
