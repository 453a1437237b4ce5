/*
 * Makes logons that need SapRfc.ini happen one at a time. It first takes a process-wide mutex by
 * polling within the wait budget, then the lock file that other processes in the same working
 * directory also use. Only then does it replace SapRfc.ini with the plan's content and run
 * `log_on` while both locks are held. Each failure returns its numbered message without calling
 * `log_on`. The mutex is given back through lock_guard on every return.
 */
#include "rfc/classic/sap_rfc_ini.h"

#include <mutex>
#include <string>

#include "platform/file_lock.h"
#include "platform/platform.h"
#include "platform/replace_file.h"

namespace kestrovan {

namespace {

constexpr unsigned kPollMilliseconds = 5;

// Takes `guard`, waiting on the run's budget when another turn holds it.
bool lock_within(std::mutex& guard, WaitBudget& waits) {
  // Tries once without drawing on the budget, so a logon that finds the mutex free never starts a
  // Wait.
  if (guard.try_lock()) return true;
  // The Wait charges the polling time to the run's budget; a left() of zero means no wait remains,
  // so the turn gives up.
  WaitBudget::Wait wait(waits);
  while (!guard.try_lock()) {
    if (wait.left() == WaitBudget::Clock::duration::zero()) return false;
    // Polls every 5 ms, so a released mutex is noticed at most about 5 ms late.
    platform::sleep_milliseconds(kPollMilliseconds);
  }
  return true;
}

std::string held_message(const WaitBudget& waits, const std::string& ini_name) {
  return "Error 1060: " + std::string(kSapRfcIni) +
         " held by another logon past the run's wait for locks (" +
         std::to_string(waits.total().count() / 1000) + " s in all; lock file " +
         std::string(kSapRfcLock) + "); no logon through " + ini_name + "...";
}

}  // namespace

Failure log_on_through_sap_rfc_ini(const LogonPlan& plan, WaitBudget& waits,
                                   const std::function<void()>& log_on) {
  const std::string& ini_name = plan.file.name;
  // The library reads SapRfc.ini while it logs on: one such logon at a time,
  // within this process and among the sensors of this working directory.
  static std::mutex shared_ini;
  // The mutex comes before the file lock, so within one process only the thread holding the mutex
  // ever waits on the file.
  if (!lock_within(shared_ini, waits)) return held_message(waits, ini_name);
  // adopt_lock takes over the lock that lock_within already holds, so every return below unlocks
  // it.
  std::lock_guard<std::mutex> lock(shared_ini, std::adopt_lock);
  platform::FileLock file_lock;
  std::string reason;
  switch (file_lock.acquire(std::string(kSapRfcLock), waits, reason)) {
    case platform::FileLock::Result::kHeld:
      break;
    case platform::FileLock::Result::kNotOpened:
      return "Error 1061: Lock file " + std::string(kSapRfcLock) + " cannot be used (" + reason +
             "); no logon through " + ini_name + "...";
    case platform::FileLock::Result::kOtherOwner:
      return "Error 1061: Lock file " + std::string(kSapRfcLock) + " cannot be used (" +
             platform::other_owner_reason(reason) + "); no logon through " + ini_name + "...";
    // A timed-out file lock gives the same message as a timed-out mutex wait.
    case platform::FileLock::Result::kTimedOut:
      return held_message(waits, ini_name);
  }
  // SapRfc.ini is written only while both locks are held, so another logon cannot replace it
  // before this one has read it.
  if (!platform::replace_file(std::string(kSapRfcIni), plan.file.content, reason)) {
    return "Error 1063: " + std::string(kSapRfcIni) + " cannot be written (" + reason +
           "); no logon through " + ini_name + "...";
  }
  // The logon's own result is not looked at here; no failure only means the logon was attempted
  // with this plan's file in place.
  log_on();
  return std::nullopt;
}

}  // namespace kestrovan
