/*
 * Converts between 8-bit text and UTF-16. utf8_from_utf16 pairs surrogates and replaces unpaired
 * ones. utf16_from_text tries strict UTF-8 through decode_utf8 and falls back to widening each
 * byte. Two further helpers cut prefixes without splitting a character. decode_utf8 rejects the
 * whole text at the first invalid sequence rather than repairing it.
 */
#include "common/utf16.h"

#include <optional>

namespace kestrovan {

namespace {

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | code >> 18));
    out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

void append_utf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
  } else {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 | code >> 10));
    out.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
  }
}

// `text` decoded as UTF-8; nothing when it is not valid UTF-8 (overlong
// forms and surrogates included).
std::optional<std::u16string> decode_utf8(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Lead bytes C0 and C1 could only start overlong two-byte forms, and F5 and up only code
    // points past 0x10FFFF. So they get length 0, like stray continuation bytes 80 to BF.
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For example, C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = code << 6 | (next & 0x3F);
    }
    // Two-byte overlong forms are already excluded by the lead byte range, so only three- and
    // four-byte ones are checked here.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || is_high_surrogate(code) || is_low_surrogate(code))
      return std::nullopt;
    append_utf16(out, code);
    i += length;
  }
  return out;
}

}  // namespace

std::string utf8_from_utf16(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (is_high_surrogate(code) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (is_high_surrogate(code) || is_low_surrogate(code)) {
      code = kReplacementCharacter;
    }
    append_utf8(out, code);
  }
  return out;
}

std::u16string_view first_utf16_characters(std::u16string_view text, std::size_t characters) {
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < characters && end < text.size(); ++taken) {
    const bool pair =
        is_high_surrogate(text[end]) && end + 1 < text.size() && is_low_surrogate(text[end + 1]);
    end += pair ? 2 : 1;
  }
  return text.substr(0, end);
}

std::u16string utf16_from_text(std::string_view text) {
  if (std::optional<std::u16string> decoded = decode_utf8(text)) return *decoded;
  std::u16string out;
  // Each byte becomes the code unit of the same value, which is the ISO 8859-1 reading.
  for (char c : text) out.push_back(static_cast<unsigned char>(c));
  return out;
}

std::string_view whole_utf8_prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[limit] is the first byte left out. If it is a continuation byte, its character began
  // inside the prefix and is dropped whole. For ab followed by E2 82 AC with limit 4, end backs
  // from 4 to 2.
  std::size_t end = limit;
  // Back over the continuation bytes of a character the limit splits.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace kestrovan
