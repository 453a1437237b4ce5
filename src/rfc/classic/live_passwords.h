// The passwords of the classic sessions that have logged on in this process
// and are still alive. The classic library writes one trace file for all of
// them, so a line read from it in a parallel global run may come from
// another session's logon: it is checked against every password here, not
// only the reading session's own. Thread-safe.
#pragma once

#include <string>
#include <vector>

namespace kestrovan {

// Registers `password` while it lives; `password` must outlive it.
class LivePassword {
 public:
  explicit LivePassword(const std::string& password);
  ~LivePassword();
  LivePassword(const LivePassword&) = delete;
  LivePassword& operator=(const LivePassword&) = delete;

 private:
  const std::string* password_;
};

// Copies of the passwords registered now.
std::vector<std::string> live_passwords();

}  // namespace kestrovan
