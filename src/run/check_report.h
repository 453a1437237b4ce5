// What --check prints: aligned "label : value" lines, and at the end the
// result line that says what a run with the same arguments would do, with
// its exit code:
//
//   a run would log on now[, but <caveat>; <caveat>]     exit 0
//   a run would stop before its logon: <its message>      exit 2
//   a run would fail: <why>                               exit 2
//
// A caveat is something a run that logs on would still meet (an ignored
// setting, a listing line that adds no system). Every value passes as it is;
// the report belongs to the one thread of the check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrovan {

class CheckReport {
 public:
  static constexpr int kExitWouldLogOn = 0;
  static constexpr int kExitWouldNot = 2;

  void line(std::string_view label, std::string_view value);
  void caveat(std::string caveat);
  // A run would log on and fail for `reason`: the result line says so
  // (the first reason given), unless a run would not log on at all.
  void would_fail(std::string reason);

  // A "Warning" line when others than administrators may write to `path`,
  // `what` naming it: what the sensor reads there steers the logon and
  // where the password goes.
  void warn_if_writable_by_others(const std::string& path, std::string_view what);

  // The result line of a run that would log on (`stop` empty, with the
  // caveats) or stop before its logon; the check's exit code. Control
  // characters in a value are shown as "?".
  int verdict(const std::string& stop);
  // The result line of a run that would log on and fail.
  int verdict_fails(const std::string& reason);
  // A result line of its own, ending the check with `exit_code`.
  int result(const std::string& text, int exit_code);

 private:
  std::vector<std::string> caveats_;
  std::string fails_;
};

}  // namespace kestrovan
