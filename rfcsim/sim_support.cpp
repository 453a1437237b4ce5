/*
 * Small helpers built on the standard library alone: ASCII upper case, trimming, removing a
 * byte-order mark, reading a whole regular file, turning UTF-16 files into UTF-8, the working
 * folder, local time and sleeping. The only shared state is the mutex around std::localtime.
 */
#include "sim_support.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

namespace rfcsim {

std::string to_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    // Only a to z change; bytes of 0x80 and above are left alone, so UTF-8 text stays intact.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string_view trim_blanks(std::string_view text) {
  // Only space, tab and carriage return count; a line end does not, so a CRLF line just loses its
  // CR.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view without_bom(std::string_view text) {
  // substr of a shorter text gives a shorter view, which never equals the three-byte mark, so no
  // range check is needed.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

bool read_whole_file(const char* path, std::string& content) {
  std::error_code error;
  // Only a regular file counts: a named pipe would block the logon forever.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  // `content` is cleared only once the file has opened, so on a false return it keeps its old
  // value. A read error just ends the loop, and whatever was read is still returned as success.
  content.clear();
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
  std::fclose(file);
  return true;
}

namespace {

void append_utf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
    return;
  }
  if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
  }
  // Every multi-byte form ends with this continuation byte: U+00E9 gives C3 then A9.
  out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
}

}  // namespace

std::string from_utf16(std::string_view bytes) {
  // FF FE marks little endian and FE FF big endian; "\xFF\xFE" followed by 41 00 gives "A".
  const bool little = bytes.substr(0, 2) == "\xFF\xFE";
  if (!little && bytes.substr(0, 2) != "\xFE\xFF") return std::string(bytes);
  bytes.remove_prefix(2);
  // Integer division drops an odd last byte.
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> char32_t {
    auto first = static_cast<unsigned char>(bytes[2 * i]);
    auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return little ? (second << 8 | first) : (first << 8 | second);
  };
  std::string out;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t code = unit(i);
    // A pair is joined only if the low unit exists: D83D DE00 gives U+1F600. A lone surrogate
    // becomes U+FFFD.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    append_utf8(code, out);
  }
  return out;
}

std::string working_folder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  // "?" when the current path cannot be found.
  return error ? "?" : folder.string();
}

SimTime local_time() {
  static std::mutex guard;  // std::localtime shares one result
  std::time_t now = std::time(nullptr);
  std::lock_guard<std::mutex> lock(guard);
  const std::tm* parts = std::localtime(&now);
  // If localtime fails, the stamp reads 1970-01-01 00:00:00.
  if (!parts) return {1970, 1, 1, 0, 0, 0};
  return {parts->tm_year + 1900, parts->tm_mon + 1, parts->tm_mday,
          parts->tm_hour,        parts->tm_min,     parts->tm_sec};
}

void sleep_milliseconds(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace rfcsim
