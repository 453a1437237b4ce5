#include "rfc/classic/sap_rfc_ini.h"

#include <atomic>
#include <mutex>
#include <string>

#include "platform/file_lock.h"
#include "platform/replace_file.h"

namespace kestrovan {

namespace {

std::atomic<long long> lock_wait_milliseconds{kSapRfcLockWaitSeconds * 1000LL};

}  // namespace

Failure log_on_through_sap_rfc_ini(const LogonPlan& plan, const std::function<void()>& log_on) {
  const std::string& ini_name = plan.file.name;
  // The library reads SapRfc.ini while it logs on: one such logon at a time,
  // within this process and among the sensors of this working directory.
  static std::mutex shared_ini;
  std::lock_guard<std::mutex> lock(shared_ini);
  platform::FileLock file_lock;
  std::string reason;
  switch (file_lock.acquire(std::string(kSapRfcLock),
                            std::chrono::milliseconds(lock_wait_milliseconds.load()), reason)) {
    case platform::FileLock::Result::kHeld:
      break;
    case platform::FileLock::Result::kNotOpened:
    case platform::FileLock::Result::kOtherOwner:
      return "Error 1061: Lock file " + std::string(kSapRfcLock) + " cannot be used (" + reason +
             "); no logon through " + ini_name + "...";
    case platform::FileLock::Result::kTimedOut:
      return "Error 1060: " + std::string(kSapRfcIni) + " held by another logon for " +
             std::to_string(lock_wait_milliseconds.load() / 1000) + " s (lock file " +
             std::string(kSapRfcLock) + "); no logon through " + ini_name + "...";
  }
  if (!platform::replace_file(std::string(kSapRfcIni), plan.file.content, reason)) {
    return "Error 1063: " + std::string(kSapRfcIni) + " cannot be written (" + reason +
           "); no logon through " + ini_name + "...";
  }
  log_on();
  return std::nullopt;
}

void set_sap_rfc_lock_wait(std::chrono::milliseconds wait) {
  lock_wait_milliseconds = wait.count();
}

}  // namespace kestrovan
