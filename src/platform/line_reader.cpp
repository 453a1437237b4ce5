#include "platform/line_reader.h"

#include "common/text_encoding.h"

namespace kestrovan::platform {

bool read_line(std::FILE* file, std::size_t max_chars, std::string& line) {
  line.clear();
  bool got_any = false;
  while (line.size() < max_chars) {
    int c = std::getc(file);
    if (c == EOF) break;
    got_any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      // CR LF, or a CR alone as files from old editors end their lines.
      int next = std::getc(file);
      if (next != '\n' && next != EOF) std::ungetc(next, file);
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
  return got_any;
}

TextLines::TextLines(std::FILE* file, std::size_t size_limit) {
  std::string bytes;
  // A read error leaves the lines before it, as a file that ends there.
  too_large_ = read_rest_within(file, size_limit, bytes) == WholeRead::kTooLarge;
  text_ = decoded_text(bytes);
}

bool TextLines::next(std::size_t max_chars, std::string& line) {
  line.clear();
  bool got_any = false;
  while (line.size() < max_chars && at_ < text_.size()) {
    char c = text_[at_++];
    got_any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      // CR LF, or a CR alone as files from old editors end their lines.
      if (at_ < text_.size() && text_[at_] == '\n') ++at_;
      return true;
    }
    line.push_back(c);
  }
  return got_any;
}

WholeRead read_text_file(const std::string& path, std::size_t limit, std::string& text) {
  std::string bytes;
  const WholeRead read = read_file_within(path, limit, bytes);
  text = decoded_text(bytes);
  return read;
}

}  // namespace kestrovan::platform
