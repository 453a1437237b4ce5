// The time one run may spend waiting for locks, shared by all its turns and
// threads, so that the run as a whole waits at most `total`.
//
// The rule: the budget counts the time during which at least one of the
// run's waits goes on. Waits that overlap count once; time between waits
// does not count. All waits going on at once end at one deadline: the start
// of the current stretch of waiting plus what remains of `total`, and never
// later than the limit set with end_waits_by() (the run's time limit). A
// wait that reaches that deadline has run out, and the budget is spent: from
// then on every wait runs out at once. An acquisition that gets its lock at
// the first try does not wait, so it still succeeds.
//
// So one run waits at most `total` in all: one turn 30 s, or three turns one
// after the other 10 s each, or eight parallel turns the same 30 s together.
//
// Thread-safe: one budget per run, its waits on any thread; a Wait is used
// on the thread that made it.
#pragma once

#include <chrono>
#include <mutex>

namespace kestrovan {

class WaitBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // The longest budget: a longer total is taken as this.
  static constexpr std::chrono::hours kLongest{24};

  // A budget of `total` (0 and less: every wait runs out at once).
  explicit WaitBudget(std::chrono::milliseconds total);
  WaitBudget(const WaitBudget&) = delete;
  WaitBudget& operator=(const WaitBudget&) = delete;

  // No wait goes on past `limit`, whatever remains of the budget.
  void end_waits_by(Clock::time_point limit);

  std::chrono::milliseconds total() const { return total_; }

  // True once a wait has run out.
  bool spent() const;

  // One wait, from its construction to its destruction. Make it when the
  // first try has failed; ask left() before each further try.
  class Wait {
   public:
    explicit Wait(WaitBudget& budget);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

    // How much longer this wait may go on. Zero when it has run out, which
    // spends the budget.
    Clock::duration left();

   private:
    WaitBudget& budget_;
  };

 private:
  const std::chrono::milliseconds total_;
  mutable std::mutex mutex_;
  Clock::duration remaining_;  // of the stretches that have ended
  Clock::time_point limit_ = Clock::time_point::max();
  Clock::time_point stretch_begun_{};  // while waiting_ > 0
  int waiting_ = 0;                    // waits going on now
  bool spent_ = false;
};

}  // namespace kestrovan
