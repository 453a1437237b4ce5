#include "output/prtg_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrovan {
namespace {

// An entity and a UTF-8 sequence each count once, as PRTG reads them.
TEST(PrtgText, CountsCharactersAsPrtgReadsThem) {
  struct Case {
    std::string escaped;
    std::size_t characters;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"a&amp;b", 3},
      {"&lt;&gt;", 2},
      {"\xC3\xA9t\xC3\xA9", 3},             // "été"
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", 2},  // a 3-byte and a 4-byte sequence
      {"x\xC3", 2},                         // a sequence cut short counts as far as it goes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xml_text_characters(c.escaped), c.characters) << c.escaped;
  }
}

TEST(PrtgText, PrefixEndsAtAWholeCharacter) {
  struct Case {
    std::string escaped;
    std::size_t limit;
    std::string kept;
  } cases[] = {
      {"abcdef", 3, "abc"},
      {"ab&amp;cd", 3, "ab&amp;"},     // the entity whole, counted once
      {"ab&amp;cd", 2, "ab"},          // never half an entity
      {"a\xC3\xA9z", 2, "a\xC3\xA9"},  // the sequence whole
      {"a\xC3\xA9z", 1, "a"},          // never half a sequence
      {"abc", 5, "abc"},               // shorter than the limit: all of it
      {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.escaped, 0, xml_text_prefix(c.escaped, c.limit)), c.kept)
        << c.escaped << " " << c.limit;
  }
}

}  // namespace
}  // namespace kestrovan
