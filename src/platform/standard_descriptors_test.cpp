// Closed standard descriptors get the null device, so that no file the run
// opens takes their number. Each case closes descriptors in a child process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"

namespace kestrovan::platform {
namespace {

// In the child: closes `closed` (a mask of descriptors 0 to 2), fills them,
// and ends with exit code 10 + what fill_standard_descriptors returned, or 1
// when a file opened afterwards took one of the three numbers.
[[noreturn]] void close_and_fill(int closed) {
  for (int descriptor = 0; descriptor <= 2; ++descriptor)
    if (closed & (1 << descriptor)) close(descriptor);
  const bool output_open = fill_standard_descriptors();
  const int file = open("/dev/null", O_RDONLY);
  std::_Exit(file <= 2 ? 1 : 10 + (output_open ? 1 : 0));
}

TEST(StandardDescriptorsDeathTest, ClosedOnesGetTheNullDevice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    int closed;
    int exit_code;
  } cases[] = {{0, 11}, {1, 11}, {4, 11}, {5, 11}, {2, 10}, {7, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    EXPECT_EXIT(close_and_fill(c.closed), testing::ExitedWithCode(c.exit_code), "");
  }
}

}  // namespace
}  // namespace kestrovan::platform
