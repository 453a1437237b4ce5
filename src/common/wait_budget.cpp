/*
 * Implements WaitBudget's shared accounting under one mutex. Each Wait joins the current stretch
 * of waiting, the last Wait to end charges that stretch to remaining_, and left() computes the
 * common deadline.
 */
#include "common/wait_budget.h"

#include <algorithm>

namespace kestrovan {

WaitBudget::WaitBudget(std::chrono::milliseconds total)
    : total_(std::clamp<std::chrono::milliseconds>(total, std::chrono::milliseconds::zero(),
                                                   kLongest)),
      remaining_(total_) {}

void WaitBudget::end_waits_by(Clock::time_point limit) {
  std::lock_guard<std::mutex> lock(mutex_);
  limit_ = limit;
}

bool WaitBudget::spent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return spent_;
}

WaitBudget::Wait::Wait(WaitBudget& budget) : budget_(budget) {
  std::lock_guard<std::mutex> lock(budget_.mutex_);
  // Only the first of overlapping waits starts the stretch, so overlapping waits are charged once.
  if (budget_.waiting_++ == 0) budget_.stretch_begun_ = Clock::now();
}

WaitBudget::Wait::~Wait() {
  std::lock_guard<std::mutex> lock(budget_.mutex_);
  if (--budget_.waiting_ > 0) return;
  const Clock::duration stretch = Clock::now() - budget_.stretch_begun_;
  // The min keeps remaining_ from going negative. For example, 400 ms remaining and a 30 ms
  // stretch leave 370 ms.
  budget_.remaining_ -= std::min(stretch, budget_.remaining_);
}

WaitBudget::Clock::duration WaitBudget::Wait::left() {
  std::lock_guard<std::mutex> lock(budget_.mutex_);
  if (budget_.spent_) return Clock::duration::zero();
  const Clock::time_point deadline =
      std::min(budget_.stretch_begun_ + budget_.remaining_, budget_.limit_);
  const Clock::time_point now = Clock::now();
  if (now >= deadline) {
    // spent_ is never cleared, so every later call to left() returns zero at once.
    budget_.spent_ = true;
    return Clock::duration::zero();
  }
  return deadline - now;
}

}  // namespace kestrovan
