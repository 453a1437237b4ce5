/*
 * CheckReport collects everything --check prints. Each line goes straight out, with its label
 * padded to 19 columns. Caveats and the first would-fail reason are held until verdict() writes
 * the single result line and returns the exit code. A stop outranks a failure, and a failure
 * outranks the caveats.
 */
#include "run/check_report.h"

#include "common/field_line.h"
#include "common/text.h"
#include "platform/file_checks.h"
#include "run/run_ending.h"

namespace kestrovan {

namespace {

constexpr int kCheckLabelWidth = 19;

}  // namespace

void CheckReport::line(std::string_view label, std::string_view value) {
  // What a file or a library says reaches the terminal as text alone: no
  // escape sequence, no line of its own.
  print(format_field_line(label, kCheckLabelWidth, replace_control_characters(value)));
}

void CheckReport::caveat(std::string caveat) { caveats_.push_back(std::move(caveat)); }

void CheckReport::would_fail(std::string reason) {
  // Only the first reason counts; any later reason is dropped.
  if (fails_.empty()) fails_ = std::move(reason);
}

void CheckReport::warn_if_writable_by_others(const std::string& path, std::string_view what) {
  const std::string reason = platform::writable_by_others(path);
  // An empty reason means nobody else may write there, so no line is printed.
  if (reason.empty()) return;
  line("Warning", path + " (" + std::string(what) + "): " + reason +
                      "; make it writable by administrators only, since what the sensor "
                      "reads there steers the logon and where the password goes");
}

int CheckReport::verdict(const std::string& stop) {
  // The stop wins even when a failure or caveats were recorded, because such a run never reaches
  // its logon.
  if (!stop.empty()) {
    return result("a run would stop before its logon: " + stop, kExitWouldNot);
  }
  if (!fails_.empty()) return verdict_fails(fails_);
  std::string but;
  // For example, caveats "a" and "b" give ", but a; b".
  for (const std::string& caveat : caveats_) but += (but.empty() ? ", but " : "; ") + caveat;
  return result("a run would log on now" + but, kExitWouldLogOn);
}

int CheckReport::verdict_fails(const std::string& reason) {
  return result("a run would fail: " + reason, kExitWouldNot);
}

int CheckReport::result(const std::string& text, int exit_code) {
  line("Result", text);
  return exit_code;
}

}  // namespace kestrovan
