/*
 * Checks the usage texts against the tables they describe. It tests which help spellings are
 * accepted and rejected, that every setting and host kind appears, that no help line is wider than
 * 72, and that the version keeps its first line and states the bitness.
 */
#include "run/usage.h"

#include <gtest/gtest.h>

#include "common/host_kind.h"
#include "common/version.h"
#include "profiles/settings.h"

namespace kestrovan {
namespace {

TEST(Usage, HelpRequestsInAnyLetterCase) {
  for (const char* argument : {"-h", "-H", "/?", "--help", "--HELP", "--Help"})
    EXPECT_TRUE(is_help_request(argument)) << argument;
  for (const char* argument : {"", "h", "?", "/h", "-help", "--helpx", "PRD", "--check"})
    EXPECT_FALSE(is_help_request(argument)) << argument;
}

TEST(Usage, ListsEverySetting) {
  const std::string usage = usage_text();
  for (std::string_view name : kSettingNames) {
    // The two leading spaces and the "=" match the start of a setting line in the help, so a
    // setting named only inside some other explanation does not count.
    EXPECT_NE(usage.find("  " + std::string(name) + "="), std::string::npos) << name;
  }
}

TEST(Usage, ListsEveryHostKindWithinTheHelpsWidth) {
  const std::string usage = usage_text();
  for (const HostKindTraits& traits : kHostKinds)
    EXPECT_NE(usage.find(traits.name), std::string::npos) << traits.name;
  // This relies on the help ending with a newline: the last find then lands on the final character
  // and begin reaches the size. Without it, end would be npos and the width check would fail.
  for (std::size_t begin = 0; begin < usage.size();) {
    const std::size_t end = usage.find('\n', begin);
    EXPECT_LE(end - begin, 72u) << usage.substr(begin, end - begin);
    begin = end + 1;
  }
}

TEST(Usage, VersionKeepsItsFirstLineAndSaysTheBitness) {
  const std::string version = version_text();
  EXPECT_EQ(version.substr(0, version.find('\n')), "Kestrovan " + std::string(kVersionText));
  EXPECT_NE(version.find(sizeof(void*) == 8 ? "\n64-bit program\n" : "\n32-bit program\n"),
            std::string::npos);
}

}  // namespace
}  // namespace kestrovan
