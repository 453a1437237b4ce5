/*
 * Keeps a process-wide list of pointers to the passwords of live LivePassword objects, all guarded
 * by one mutex. The constructor adds an entry, the destructor removes it, and live_passwords
 * copies the strings under the lock.
 */
#include "rfc/classic/live_passwords.h"

#include <algorithm>
#include <mutex>

namespace kestrovan {

namespace {

// Never destroyed: a session of another thread may end while the process
// ends.
struct Registry {
  std::mutex guard;
  std::vector<const std::string*> passwords;
};

Registry& registry() {
  static Registry* state = new Registry;
  return *state;
}

}  // namespace

LivePassword::LivePassword(const std::string& password) : password_(&password) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.guard);
  r.passwords.push_back(password_);
}

LivePassword::~LivePassword() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.guard);
  // Removes only one entry for this address, so two objects that register the same string each
  // keep their own entry until they end.
  r.passwords.erase(std::find(r.passwords.begin(), r.passwords.end(), password_));
}

std::vector<std::string> live_passwords() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.guard);
  std::vector<std::string> copies;
  // Copies are made under the lock, so the caller can still use them after a session removes its
  // entry.
  for (const std::string* password : r.passwords) copies.push_back(*password);
  return copies;
}

}  // namespace kestrovan
