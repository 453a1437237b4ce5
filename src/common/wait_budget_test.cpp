#include "common/wait_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

namespace kestrovan {
namespace {

using namespace std::chrono_literals;
using Clock = WaitBudget::Clock;

// Waits until `wait` has run out; returns how long that took.
Clock::duration run_out(WaitBudget::Wait& wait) {
  const auto begun = Clock::now();
  for (auto left = wait.left(); left > Clock::duration::zero(); left = wait.left()) {
    std::this_thread::sleep_for(left);
  }
  return Clock::now() - begun;
}

TEST(WaitBudget, AWaitRunsOutAtTheTotalThenEveryLaterWaitAtOnce) {
  WaitBudget budget(60ms);
  {
    WaitBudget::Wait wait(budget);
    EXPECT_LE(wait.left(), 60ms);
    EXPECT_GT(wait.left(), 0ms);
    EXPECT_FALSE(budget.spent());
    const auto waited = run_out(wait);
    EXPECT_GE(waited, 55ms);
    EXPECT_LT(waited, 3s);
  }
  EXPECT_TRUE(budget.spent());
  WaitBudget::Wait later(budget);
  EXPECT_EQ(later.left(), Clock::duration::zero());
}

TEST(WaitBudget, WaitsOneAfterTheOtherShareTheTotalAndTimeBetweenThemIsFree) {
  WaitBudget budget(400ms);
  const auto begun = Clock::now();
  {
    WaitBudget::Wait first(budget);
    std::this_thread::sleep_for(30ms);
  }
  const auto first_waited = Clock::now() - begun;
  std::this_thread::sleep_for(50ms);  // no wait going on: not counted
  WaitBudget::Wait second(budget);
  const auto left = second.left();
  EXPECT_LE(left, 400ms - 30ms);
  EXPECT_GE(left, 400ms - first_waited - 5ms);
  EXPECT_FALSE(budget.spent());
}

TEST(WaitBudget, OverlappingWaitsCountOnceAndEndAtOneDeadline) {
  WaitBudget budget(400ms);
  const auto begun = Clock::now();
  {
    WaitBudget::Wait first(budget);
    std::this_thread::sleep_for(40ms);
    WaitBudget::Wait second(budget);
    // The second wait's deadline is the first one's, not 400 ms from its own start.
    const auto first_left = first.left();
    const auto second_left = second.left();
    EXPECT_LE(second_left, first_left);
    EXPECT_LE(second_left, 400ms - 40ms);
    std::this_thread::sleep_for(40ms);
  }
  const auto stretch = Clock::now() - begun;
  // Counted once: what remains is the total less the stretch, not less the
  // sum of both waits (which would be some 40 ms less again).
  WaitBudget::Wait third(budget);
  EXPECT_GE(third.left(), 400ms - stretch - 5ms);
}

TEST(WaitBudget, ParallelWaitersRunOutTogetherAtTheSameDeadline) {
  WaitBudget budget(100ms);
  constexpr int kWaiters = 4;
  Clock::time_point ended[kWaiters];
  const auto begun = Clock::now();
  {
    std::vector<std::jthread> waiters;
    for (int index = 0; index < kWaiters; ++index) {
      waiters.emplace_back([&budget, &ended, index] {
        std::this_thread::sleep_for(index * 20ms);
        WaitBudget::Wait wait(budget);
        run_out(wait);
        ended[index] = Clock::now();
      });
    }
  }
  EXPECT_TRUE(budget.spent());
  for (const auto& end : ended) {
    EXPECT_GE(end - begun, 95ms);
    EXPECT_LT(end - begun, 3s);
  }
  // One deadline, however late a waiter began: with a deadline of its own
  // each would wait 100 ms from its start, the last until 160 ms.
  const auto [earliest, latest] = std::minmax_element(std::begin(ended), std::end(ended));
  EXPECT_LT(*latest - *earliest, 40ms);
}

TEST(WaitBudget, NoWaitGoesOnPastTheLimit) {
  WaitBudget budget(10s);
  budget.end_waits_by(Clock::now() + 40ms);
  WaitBudget::Wait wait(budget);
  EXPECT_LE(wait.left(), 40ms);
  const auto waited = run_out(wait);
  EXPECT_LT(waited, 3s);
  EXPECT_TRUE(budget.spent());
}

TEST(WaitBudget, ANothingBudgetRunsOutAtOnceAndALongOneIsBounded) {
  WaitBudget none(0ms);
  {
    WaitBudget::Wait wait(none);
    EXPECT_EQ(wait.left(), Clock::duration::zero());
  }
  EXPECT_TRUE(none.spent());
  WaitBudget negative(-5ms);
  EXPECT_EQ(negative.total(), 0ms);
  WaitBudget endless(std::chrono::milliseconds::max());
  EXPECT_EQ(endless.total(), WaitBudget::kLongest);
  WaitBudget::Wait wait(endless);
  EXPECT_GT(wait.left(), 23h);
}

}  // namespace
}  // namespace kestrovan
