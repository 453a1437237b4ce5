#include "platform/line_reader.h"

#include "common/text_encoding.h"
#include "platform/platform.h"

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

namespace {

void append_rest(std::FILE* file, std::string& content) {
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
}

}  // namespace

TextLines::TextLines(std::FILE* file) {
  std::string bytes;
  append_rest(file, bytes);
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

bool read_whole_file(const std::string& path, std::string& content) {
  std::FILE* file = open_for_reading(path);
  if (!file) return false;
  content.clear();
  append_rest(file, content);
  std::fclose(file);
  return true;
}

bool read_text_file(const std::string& path, std::string& text) {
  std::string bytes;
  if (!read_whole_file(path, bytes)) return false;
  text = decoded_text(bytes);
  return true;
}

}  // namespace kestrovan::platform
