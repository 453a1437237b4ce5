#include "platform/file_write_hold.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace kestrovan::platform {
namespace {

using namespace std::chrono_literals;

// The fatal-error report's ending and the time limit's both close the
// door; the limit's calling off must not open it under the report's ending.
TEST(FileWriteHold, ADoorClosedTwiceOpensOnlyWhenBothCallOff) {
  close_file_writes(0ms);
  close_file_writes(0ms);
  reopen_file_writes();
  std::atomic<bool> begun{false};
  std::thread writer([&] {
    FileWriteHold hold;
    begun = true;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(begun.load()) << "a hold began while an ending had the door closed";
  reopen_file_writes();
  writer.join();
  EXPECT_TRUE(begun.load());
}

TEST(FileWriteHold, AnEndingWaitsForAHoldBegunBeforeIt) {
  std::atomic<bool> ended{false};
  std::thread writer;
  {
    auto hold = std::make_unique<FileWriteHold>();
    writer = std::thread([&] {
      close_file_writes(10s);
      ended = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ended.load());
  }
  writer.join();
  EXPECT_TRUE(ended.load());
  reopen_file_writes();
}

}  // namespace
}  // namespace kestrovan::platform
