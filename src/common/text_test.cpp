/*
 * Tests take_line by splitting whole texts into lines, and replace_control_characters over every
 * byte value from 0 to 255.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrovan {
namespace {

// Calls take_line only while the text is not empty, as its header requires. So an empty text
// yields no lines, and a trailing line end adds none.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) lines.emplace_back(take_line(text));
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TakeLine, EndsALineAtLfCrLfOrALoneCr) {
  const std::pair<std::string, Lines> rows[] = {
      {"a\nb\r\nc", {"a", "b", "c"}},
      {"a\rb\rc\r", {"a", "b", "c"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\n\n", {"", ""}},
      {"\r", {""}},
      {"", {}},
      {"no end", {"no end"}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& [text, lines] : rows) EXPECT_EQ(lines_of(text), lines) << text;
}

TEST(ReplaceControlCharacters, EveryControlCharacterAndNothingElse) {
  std::string all;
  // All 256 byte values in order, so replaced[c] is the result for byte c.
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string replaced = replace_control_characters(all);
  ASSERT_EQ(replaced.size(), all.size());
  for (int c = 0; c < 256; ++c) {
    const bool control = c < 0x20 || c == 0x7F;
    EXPECT_EQ(replaced[c], control ? '?' : all[c]) << c;
  }
}

}  // namespace
}  // namespace kestrovan
