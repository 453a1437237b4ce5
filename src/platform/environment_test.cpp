/*
 * Tests take_environment_variable through setenv and getenv: each value comes back unchanged, and
 * the variable is absent afterwards.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrovan::platform {
namespace {

// A value is read as it stands, once: the variable is gone afterwards.
TEST(Environment, AVariableIsTakenOnce) {
  struct Row {
    const char* value;
  };
  // A plain value, an empty one, one with blanks, "=" and quotes, and UTF-8 bytes.
  const Row rows[] = {{"Geheim99"}, {""}, {"with blank = and \"quote\""}, {"\xC3\xA4\xE2\x82\xAC"}};
  for (const Row& row : rows) {
    ASSERT_EQ(setenv("KESTROVAN_TEST_VARIABLE", row.value, 1), 0);
    EXPECT_EQ(take_environment_variable("KESTROVAN_TEST_VARIABLE"), std::string(row.value));
    // Taking removes the variable from what getenv sees too.
    EXPECT_EQ(std::getenv("KESTROVAN_TEST_VARIABLE"), nullptr) << row.value;
    EXPECT_EQ(take_environment_variable("KESTROVAN_TEST_VARIABLE"), std::nullopt);
  }
}

TEST(Environment, AMissingVariableIsNothing) {
  // Unset first, so an earlier run cannot leave it set.
  unsetenv("KESTROVAN_TEST_MISSING");
  EXPECT_EQ(take_environment_variable("KESTROVAN_TEST_MISSING"), std::nullopt);
}

}  // namespace
}  // namespace kestrovan::platform
