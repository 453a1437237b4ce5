/*
 * Checks that only System32 itself counts, in any letter case and with or without a final
 * backslash, and only for a redirected process; an empty system folder never counts.
 */
#include "platform/redirection.h"

#include <gtest/gtest.h>

namespace kestrovan::platform {
namespace {

TEST(Redirection, OnlySystem32OfARedirectedProcess) {
  struct Row {
    std::string folder;
    bool redirected;
    bool expected;
  };
  // SysWOW64, a subfolder of System32 and the drive root are near misses that must not match.
  const Row rows[] = {
      {"C:\\Windows\\system32", true, true},           {"C:\\WINDOWS\\System32\\", true, true},
      {"C:\\Windows\\System32", false, false},         {"C:\\Windows\\SysWOW64", true, false},
      {"C:\\Windows\\System32\\drivers", true, false}, {"C:\\", true, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(is_redirected_folder(row.folder, "C:\\Windows\\system32", row.redirected),
              row.expected)
        << row.folder;
  }
  EXPECT_FALSE(is_redirected_folder("C:\\Windows\\system32", "", true));
}

}  // namespace
}  // namespace kestrovan::platform
