/*
 * Tests both readings of the set-up check against hand-written texts, with the expected line
 * numbers counted by hand, remarks and blank lines included.
 */
#include "profiles/settings_review.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

TEST(IgnoredSettingLines, NamesEveryLineARunPassesOver) {
  const std::string text =
      "# remark\n"
      "; remark\n"
      "\n"
      "HostKind=Vornelk\r\n"
      "  timeout = 55\n"
      "Time out=55\n"
      "Parallel 8\n"
      "RfcLibary=librfc32.dll\n"
      "retryrefusedlogon=yes\n"
      "RfcLibrary=\"C:\\SAP\\librfc32.dll\"";
  const auto ignored = ignored_setting_lines(text);
  ASSERT_EQ(ignored.size(), 3u);
  EXPECT_EQ(ignored[0].number, 6u);
  EXPECT_EQ(ignored[0].text, "Time out=55");
  EXPECT_EQ(ignored[0].reason, "no setting of this name");
  EXPECT_EQ(ignored[1].number, 7u);
  EXPECT_EQ(ignored[1].reason, "no \"Name=Value\"");
  EXPECT_EQ(ignored[2].number, 8u);
  EXPECT_EQ(ignored[2].text, "RfcLibary=librfc32.dll");
}

// With a CR alone as line end the lines are numbered as with LF.
TEST(IgnoredSettingLines, CountLinesAtEveryLineEnd) {
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    // The lines are 1 remark, 2 "Time out=55", 3 empty from the doubled end, 4 "Parallel 8"; a
    // doubled "\r\n" or "\r" must count as two line ends.
    const std::string text = "# remark" + end + "Time out=55" + end + end + "Parallel 8" + end;
    const auto ignored = ignored_setting_lines(text);
    ASSERT_EQ(ignored.size(), 2u);
    EXPECT_EQ(ignored[0].number, 2u);
    EXPECT_EQ(ignored[0].text, "Time out=55");
    EXPECT_EQ(ignored[1].number, 4u);
    EXPECT_EQ(ignored[1].text, "Parallel 8");
  }
}

TEST(RepeatedSettings, NameEveryLineOfASettingGivenTwice) {
  const std::string text =
      "# Timeout=10\n"                         // 1: a remark, not a setting
      "Timeout=55\r\n"                         // 2
      "HostKind=Vornelk\r"                     // 3
      "RfcLibrary=librfc32.dll\n"              // 4
      "Time out=60\n"                          // 5: ignored, no setting
      "  timeout =  \n"                        // 6
      "Parallel=8\n"                           // 7
      "TIMEOUT=30\n"                           // 8
      "rfclibrary=\"C:\\SAP\\librfc32.dll\"";  // 9
  const auto repeated = repeated_settings(text);
  ASSERT_EQ(repeated.size(), 2u);
  EXPECT_EQ(repeated[0].name, "Timeout");
  ASSERT_EQ(repeated[0].lines.size(), 3u);
  EXPECT_EQ(repeated[0].lines[0].number, 2u);
  EXPECT_EQ(repeated[0].lines[0].text, "Timeout=55");
  EXPECT_EQ(repeated[0].lines[1].number, 6u);
  // Only the blanks around the whole line are removed; the blank before "=" stays.
  EXPECT_EQ(repeated[0].lines[1].text, "timeout =");
  EXPECT_EQ(repeated[0].lines[2].number, 8u);
  EXPECT_EQ(repeated[0].name, "Timeout");
  EXPECT_EQ(repeated[1].name, "RfcLibrary");
  ASSERT_EQ(repeated[1].lines.size(), 2u);
  EXPECT_EQ(repeated[1].lines[0].number, 4u);
  EXPECT_EQ(repeated[1].lines[1].number, 9u);
  EXPECT_EQ(repeated[1].lines[1].text, "rfclibrary=\"C:\\SAP\\librfc32.dll\"");

  // A setting given once, plus a remark that names it, is not a repeat.
  EXPECT_TRUE(repeated_settings("HostKind=Vornelk\nTimeout=55\n# Timeout=5\n").empty());
}

}  // namespace
}  // namespace kestrovan
