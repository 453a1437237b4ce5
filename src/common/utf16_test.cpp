#include "common/utf16.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

TEST(Utf16, ToUtf8CoversEveryLengthAndReplacesUnpairedSurrogates) {
  struct Case {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"", ""},
      {u"Sid=PRD ", "Sid=PRD "},
      {u"\u00e9t\u00e9", "\xC3\xA9t\xC3\xA9"},         // Latin-1 range: two bytes
      {u"\u20ac", "\xE2\x82\xAC"},                     // three bytes
      {u"\U0001F600", "\xF0\x9F\x98\x80"},             // a surrogate pair: four bytes
      {std::u16string(1, u'\xD83D'), "\xEF\xBF\xBD"},  // high surrogate at the end
      {std::u16string{u'\xDE00', u'a'},
       "\xEF\xBF\xBD"
       "a"},  // low surrogate alone
      {std::u16string{u'\xD83D', u'a'},
       "\xEF\xBF\xBD"
       "a"},  // high surrogate, no low one
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_from_utf16(c.in), c.out);
}

TEST(Utf16, FromTextReadsUtf8WhenValidElseLatin1) {
  EXPECT_EQ(utf16_from_text("secret"), u"secret");
  EXPECT_EQ(utf16_from_text("\xC3\xA9"), u"\u00e9");          // valid UTF-8
  EXPECT_EQ(utf16_from_text("\xE9t\xE9"), u"\u00e9t\u00e9");  // Latin-1
  EXPECT_EQ(utf16_from_text("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(utf16_from_text("\xC0\xAF"), u"\u00c0\u00af");            // overlong: not UTF-8
  EXPECT_EQ(utf16_from_text("\xED\xA0\x80"), u"\u00ed\u00a0\u0080");  // a surrogate: not UTF-8
}

TEST(Utf16, FirstCharactersNeverSplitAPair) {
  std::u16string text = u"ab\U0001F600c";
  EXPECT_EQ(first_utf16_characters(text, 2), u"ab");
  EXPECT_EQ(first_utf16_characters(text, 3), u"ab\U0001F600");
  EXPECT_EQ(first_utf16_characters(text, 10), text);
}

TEST(Utf16, WholeUtf8PrefixCutsBeforeASplitCharacter) {
  std::string text = "ab\xE2\x82\xAC";  // "ab€"
  EXPECT_EQ(whole_utf8_prefix(text, 5), text);
  EXPECT_EQ(whole_utf8_prefix(text, 4), "ab");
  EXPECT_EQ(whole_utf8_prefix(text, 3), "ab");
  EXPECT_EQ(whole_utf8_prefix(text, 2), "ab");
  EXPECT_EQ(whole_utf8_prefix(text, 1), "a");
}

}  // namespace
}  // namespace kestrovan
