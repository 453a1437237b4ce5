/*
 * Keeps a map, shared by the whole process, from a digest of a logon's target and password to
 * whether a turn holds it and to the refusal it met. take waits until the entry is free, woken by
 * a destructor's notify or every 20 ms, or until the budget runs out, then marks the entry busy;
 * the destructor frees it again. refused stores a refusal that refused_before hands to later
 * turns. forget_logon_turns clears refusals but leaves busy flags alone.
 */
#include "rfc/logon_turns.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "common/pbkdf2.h"
#include "common/sha256.h"

namespace kestrovan {

namespace {

// Waiters wake at least this often even without a notify, so the end of the budget is noticed
// promptly.
constexpr std::chrono::milliseconds kWakeUp{20};

struct Entry {
  bool busy = false;
  std::optional<RememberedRefusal> refusal;
};

// Never destroyed: a turn may still be waited for while the process ends.
struct Turns {
  std::mutex guard;
  std::condition_variable freed;
  std::map<std::string, Entry> entries;
};

Turns& turns() {
  static Turns* state = new Turns;
  return *state;
}

std::string key_of(const LogonTarget& target, std::string_view password) {
  // Newlines separate the fields so that one field's end is marked; only the hex digest is kept,
  // never the password.
  std::string joined =
      target.destination + '\n' + target.target + '\n' + target.client + '\n' + target.user + '\n';
  joined.append(password);
  const Sha256Digest digest = sha256(joined);
  return to_hex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

}  // namespace

LogonTurn::~LogonTurn() {
  if (key_.empty()) return;
  Turns& t = turns();
  std::lock_guard<std::mutex> lock(t.guard);
  t.entries[key_].busy = false;
  t.freed.notify_all();
}

bool LogonTurn::take(const LogonTarget& target, std::string_view password, WaitBudget& waits) {
  Turns& t = turns();
  const std::string key = key_of(target, password);
  std::unique_lock<std::mutex> lock(t.guard);
  if (t.entries[key].busy) {
    WaitBudget::Wait wait(waits);
    // The entry is checked again after every wake, because notify_all wakes all waiters and only
    // the first to get the lock finds it free.
    while (t.entries[key].busy) {
      const auto left = wait.left();
      // With no budget left the turn is not taken and key_ stays empty, so the destructor releases
      // nothing.
      if (left == WaitBudget::Clock::duration::zero()) return false;
      t.freed.wait_for(lock, std::min<WaitBudget::Clock::duration>(left, kWakeUp));
    }
  }
  t.entries[key].busy = true;
  key_ = key;
  return true;
}

std::optional<RememberedRefusal> LogonTurn::refused_before() const {
  Turns& t = turns();
  std::lock_guard<std::mutex> lock(t.guard);
  auto found = t.entries.find(key_);
  return found == t.entries.end() ? std::nullopt : found->second.refusal;
}

void LogonTurn::refused(RememberedRefusal refusal) {
  Turns& t = turns();
  std::lock_guard<std::mutex> lock(t.guard);
  t.entries[key_].refusal = std::move(refusal);
}

void forget_logon_turns() {
  Turns& t = turns();
  std::lock_guard<std::mutex> lock(t.guard);
  for (auto& [key, entry] : t.entries) entry.refusal.reset();
}

}  // namespace kestrovan
