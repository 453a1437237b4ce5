/*
 * Checks field lengths taken from the classic records and the cutting of buffers to them: blanks
 * are kept, longer text is cut, a zero ends the text early, and a surrogate pair counts as one
 * character.
 */
#include "rfc/netweaver/nw_fields.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

std::u16string filled(std::u16string text) {
  // Fills the text to the full read length with blanks, as a buffer filled by the library arrives.
  text.resize(kFieldReadLength, u' ');
  return text;
}

TEST(NetWeaverFields, CutToTheClassicLengthTrailingBlanksKept) {
  EXPECT_EQ(classic_field_length(sap::kDb02InfDb4, "SYSID"), 8u);
  EXPECT_EQ(classic_field_length(sap::kRfcsi, "RFCDBSYS"), 10u);
  EXPECT_EQ(classic_field_length(sap::kRfcsi, "NOSUCH"), 0u);
  struct Case {
    std::u16string buffer;
    unsigned length;
    std::string text;
  } cases[] = {
      {filled(u"PRD"), 8, "PRD     "},
      {filled(u"DB400-LONGER-IN-A-NEWER-RELEASE"), 10, "DB400-LONG"},
      {filled(u"20261212"), 8, "20261212"},
      {filled(std::u16string(u"AB\0CD", 5)), 8, "AB"},                   // a zero ends it early
      {filled(u"\u00c4\U0001F600XYZ"), 3, "\xC3\x84\xF0\x9F\x98\x80X"},  // whole characters
  };
  for (const Case& c : cases) EXPECT_EQ(classic_field_text(c.buffer, c.length), c.text);
}

}  // namespace
}  // namespace kestrovan
