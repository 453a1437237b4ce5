#include "common/secret_text.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

TEST(SecretText, ThePasswordAsAWordInAnyLetterCase) {
  struct Row {
    std::string text, password;
    bool holds;
  };
  const Row rows[] = {
      {"password 'Geheim99' incorrect", "Geheim99", true},
      {"password GEHEIM99 incorrect", "Geheim99", true},
      {"Geheim99", "Geheim99", true},
      {"user=MON,passwd=Geheim99", "Geheim99", true},
      {"Geheim990 or xGeheim99", "Geheim99", false},
      {"Name or password is incorrect (repeat logon)", "incorrect", true},
      {"Name or password is incorrect (repeat logon)", "correct", false},
      {"K\xC3\xA4seGeheim99", "Geheim99", false},
      // A password that begins or ends with a sign is its own boundary.
      {"code=#Geheim!", "#Geheim!", true},
      {"x#Geheim!y", "#Geheim!", true},
      // Shorter passwords are not looked for.
      {"ab cd", "ab", false},
      {"", "Geheim99", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(holds_password(row.text, row.password), row.holds)
        << row.text << " / " << row.password;
}

TEST(SecretText, WithheldWholeWithTheStandIn) {
  EXPECT_EQ(withheld_if_secret("password 'Geheim99' incorrect", "Geheim99", "RFC_LOGON_FAILURE"),
            "RFC_LOGON_FAILURE");
  EXPECT_EQ(withheld_if_secret("password 'Geheim99' incorrect", "Geheim99"), kWithheldText);
  EXPECT_EQ(withheld_if_secret("key Geheim99", "Geheim99", "Geheim99 again"), kWithheldText);
  EXPECT_EQ(withheld_if_secret("partner not reached", "Geheim99", "X"), "partner not reached");
}

}  // namespace
}  // namespace kestrovan
