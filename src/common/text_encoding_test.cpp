/*
 * Table-driven check of decoded_text over both UTF-16 byte orders, surrogate pairing and
 * replacement, an odd trailing byte, repeated marks, the UTF-8 mark and unmarked 8-bit input. Each
 * row's label is printed when it fails.
 */
#include "common/text_encoding.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

// Builds a byte string from int values, so rows can hold zero bytes and bytes above 0x7F without
// escape sequences.
std::string esc(std::initializer_list<int> bytes) {
  std::string text;
  for (int b : bytes) text.push_back(static_cast<char>(b));
  return text;
}

// The last two rows show that a mark counts only at the very start and only with both of its
// bytes.
TEST(DecodedText, Utf16BecomesUtf8AndOtherTextStays) {
  struct Row {
    std::string bytes;
    std::string text;
    const char* what;
  };
  const Row rows[] = {
      {esc({0xFF, 0xFE, 'A', 0, 0xFC, 0, 0xAC, 0x20}), "A\xC3\xBC\xE2\x82\xAC", "LE"},
      {esc({0xFE, 0xFF, 0, 'A', 0, 0xFC, 0x20, 0xAC}), "A\xC3\xBC\xE2\x82\xAC", "BE"},
      {esc({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80", "surrogate pair"},
      {esc({0xFF, 0xFE, 0x3D, 0xD8, 'A', 0}),
       "\xEF\xBF\xBD"
       "A",
       "lone high surrogate"},
      {esc({0xFF, 0xFE, 0x00, 0xDE}), "\xEF\xBF\xBD", "lone low surrogate"},
      {esc({0xFF, 0xFE, 0x3D, 0xD8}), "\xEF\xBF\xBD", "high surrogate at the end"},
      {esc({0xFF, 0xFE, 'A', 0, 'B'}), "A", "odd last byte"},
      {esc({0xFF, 0xFE}), "", "mark alone"},
      {esc({0xFF, 0xFE, 0xFF, 0xFE, 'A', 0}),
       "\xEF\xBB\xBF"
       "A",
       "a second mark is text"},
      {esc({0xEF, 0xBB, 0xBF, 'A', 0xFC}), "A\xFC", "UTF-8 mark"},
      {esc({'A', 0xFC, 0xFF, 0xFE}), "A\xFC\xFF\xFE", "8-bit text"},
      {esc({0xFF}), "\xFF", "one byte"},
  };
  for (const Row& row : rows) EXPECT_EQ(decoded_text(row.bytes), row.text) << row.what;
}

}  // namespace
}  // namespace kestrovan
