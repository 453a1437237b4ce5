/*
 * Byte-wise string helpers: ASCII case folding and comparison, slicing and trimming as views into
 * the caller's text, byte replacement into fresh copies, line splitting and an atoi-style integer
 * parse. Every returned string_view points into the argument, so the argument's storage must
 * outlive the view.
 */
#include "common/text.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace kestrovan {

std::string to_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    // Only 'a' to 'z' move. Bytes 0x80 and up are never in that range, whether char is signed or
    // not, so they stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string_view cut(std::string_view text, std::size_t limit) { return text.substr(0, limit); }

std::string_view until_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::string replace_all(std::string_view text, char from, char to) {
  std::string result(text);
  for (char& c : result) {
    if (c == from) c = to;
  }
  return result;
}

std::string_view trim_trailing_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view without_bom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

std::string replace_control_characters(std::string_view text, char replacement) {
  std::string replaced(text);
  for (char& c : replaced) {
    // The cast makes bytes 0x80 and above compare as large values rather than negatives, so they
    // are kept even where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = replacement;
  }
  return replaced;
}

std::string_view take_line(std::string_view& text) {
  // find_first_of gives npos when no line end remains; the min turns that into the text's size, so
  // the whole rest becomes the last line.
  const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
  const std::string_view line = text.substr(0, end);
  std::size_t next = end;
  // A CR directly followed by LF is one two-byte line end, and a lone CR or LF is one byte. So a
  // CR followed by CR LF ends one line and then an empty one.
  if (next < text.size()) next += text.substr(next, 2) == "\r\n" ? 2 : 1;
  text.remove_prefix(next);
  return line;
}

std::string_view trim_blanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view without_quotes(std::string_view text) {
  std::string_view inner = trim_blanks(text);
  // When the text is not quoted as a whole, the untrimmed argument is returned, so its outer
  // blanks stay.
  if (inner.size() < 2 || inner.front() != '"' || inner.back() != '"') return text;
  return inner.substr(1, inner.size() - 2);
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return upper(x) == upper(y); });
}

int parse_leading_int(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at INT_MAX + 1 stops long digit runs from overflowing long long. It still lets
    // -2147483648 negate to exactly INT_MIN, while 99999999999 ends as INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace kestrovan
