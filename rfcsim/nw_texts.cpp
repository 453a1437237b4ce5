#include "nw_texts.h"

namespace rfcsim::nw {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::u16string widen(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\\' && i + 5 < bytes.size() && bytes[i + 1] == 'u') {
      int value = 0;
      bool digits = true;
      for (std::size_t k = 2; k < 6; ++k) {
        int digit = hex_value(bytes[i + k]);
        digits = digits && digit >= 0;
        // The digits build the value in base 16: "00E9" gives 233.
        value = value * 16 + (digit < 0 ? 0 : digit);
      }
      if (digits) {
        text.push_back(static_cast<char16_t>(value));
        i += 5;
        continue;
      }
    }
    // Going through unsigned char makes byte 0xE9 become U+00E9 instead of a sign-extended value.
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])));
  }
  return text;
}

std::string narrow(const nwrfc::SAP_UC* text) {
  std::string out;
  if (!text) return out;
  for (std::size_t i = 0; text[i]; ++i) {
    char16_t unit = text[i];
    // Reading text[i + 1] stays in bounds because text[i] is not zero. At worst the next unit is
    // the terminator, which is not a low surrogate. D83D followed by DE00 gives U+1F600.
    if (high_surrogate(unit) && low_surrogate(text[i + 1])) {
      char32_t c =
          0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      append_utf8(out, c);
      ++i;
    } else if (high_surrogate(unit) || low_surrogate(unit)) {
      append_utf8(out, 0xFFFD);
    } else {
      append_utf8(out, unit);
    }
  }
  return out;
}

std::u16string cut_units(const std::u16string& text, std::size_t length) {
  if (text.size() <= length) return text;
  std::size_t kept = length;
  // If the cut falls between a high and a low surrogate, the high one goes too: cutting "ab" plus
  // a pair to 3 keeps only "ab".
  if (kept > 0 && high_surrogate(text[kept - 1]) && low_surrogate(text[kept])) --kept;
  return text.substr(0, kept);
}

void copy_terminated(nwrfc::SAP_UC* field, std::size_t capacity, const std::u16string& text) {
  if (capacity == 0) return;
  // One unit is kept back for the terminator, so a field of capacity 4 holds at most 3 units.
  std::u16string kept = cut_units(text, capacity - 1);
  for (std::size_t i = 0; i < kept.size(); ++i) field[i] = kept[i];
  field[kept.size()] = 0;
}

}  // namespace rfcsim::nw
