/*
 * Turns raw file bytes into text. encoding_of looks only at a leading byte-order mark.
 * decoded_text strips that mark, converts UTF-16 bodies to UTF-8 through utf16_to_utf8 and
 * append_utf8, and returns unmarked bytes untouched. Only one mark is removed, so a second one is
 * decoded as ordinary text.
 */
#include "common/text_encoding.h"

#include <cstdint>

namespace kestrovan {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void append_utf8(char32_t code, std::string& out) {
  // Picks the UTF-8 length by code point range: one byte below 0x80, two below 0x800, three below
  // 0x10000, else four.
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string utf16_to_utf8(std::string_view bytes, bool little_endian) {
  const std::size_t units = bytes.size() / 2;  // an odd last byte is dropped
  auto unit = [&](std::size_t i) -> char32_t {
    auto first = static_cast<unsigned char>(bytes[2 * i]);
    auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return little_endian ? (second << 8 | first) : (first << 8 | second);
  };
  std::string out;
  // One byte per unit is only a starting size; the string grows as characters need more.
  out.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    char32_t code = unit(i);
    // A high surrogate joins the next unit only if that unit is a low surrogate. For example, D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units) {
      char32_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        append_utf8(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), out);
        ++i;
        continue;
      }
    }
    // Reached by a lone low surrogate, or by a high one with no low one after it, including at the
    // very end.
    if (code >= 0xD800 && code <= 0xDFFF) code = kReplacement;
    append_utf8(code, out);
  }
  return out;
}

}  // namespace

TextEncoding encoding_of(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return TextEncoding::kUtf8WithMark;
  if (bytes.substr(0, 2) == "\xFF\xFE") return TextEncoding::kUtf16Little;
  if (bytes.substr(0, 2) == "\xFE\xFF") return TextEncoding::kUtf16Big;
  return TextEncoding::kBytes;
}

std::string decoded_text(std::string_view bytes) {
  switch (encoding_of(bytes)) {
    case TextEncoding::kUtf8WithMark:
      return std::string(bytes.substr(3));
    case TextEncoding::kUtf16Little:
      return utf16_to_utf8(bytes.substr(2), true);
    case TextEncoding::kUtf16Big:
      return utf16_to_utf8(bytes.substr(2), false);
    case TextEncoding::kBytes:
      break;
  }
  return std::string(bytes);
}

}  // namespace kestrovan
