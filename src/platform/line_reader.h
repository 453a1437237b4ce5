// Bounded line reading as the sensor's text files need it: one read takes at
// most `max_chars` characters or runs through the next line feed, whichever
// comes first, so the rest of a longer line arrives as a line of its own. A
// line ends with LF, CR LF or a CR alone; the line end is not part of it.
// Files an administrator writes are read through TextLines, which turns
// UTF-16 into UTF-8 and drops a byte-order mark (common/text_encoding.h).
#pragma once

#include <cstdio>
#include <string>

namespace kestrovan::platform {

// A `max_chars` that never cuts: the line is read whole, however long.
inline constexpr std::size_t kWholeLine = static_cast<std::size_t>(-1);

// Reads the next piece into `line`. Returns false at the end of the file when
// nothing was read.
bool read_line(std::FILE* file, std::size_t max_chars, std::string& line);

// The lines of a file just opened, decoded: the file is read to its end at
// once, then handed out line by line as read_line does.
class TextLines {
 public:
  explicit TextLines(std::FILE* file);
  // Reads the next piece into `line`; false at the end when nothing was read.
  bool next(std::size_t max_chars, std::string& line);

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Reads a whole file byte for byte; false when it cannot be opened.
bool read_whole_file(const std::string& path, std::string& content);

// Reads a whole file and decodes it (UTF-16 to UTF-8, no byte-order mark);
// false when it cannot be opened.
bool read_text_file(const std::string& path, std::string& text);

}  // namespace kestrovan::platform
