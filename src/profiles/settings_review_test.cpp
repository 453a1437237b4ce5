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

}  // namespace
}  // namespace kestrovan
