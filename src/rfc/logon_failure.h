// Why a logon failed, as the bound RFC library tells it (the session that
// tried the logon asks the library right after it failed):
//
//  - refused: the system turned the credentials down (wrong user or
//    password, user locked, password to be changed);
//  - not reached: no partner answered;
//  - other: anything else, also a failure before the library was asked to
//    log on at all.
//
// The library's message text comes along for the record, cleaned of control
// characters and cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrovan {

inline constexpr std::size_t kLogonFailureTextLimit = 200;

enum class LogonFailureKind { kRefused, kNotReached, kOther };

struct LogonFailure {
  LogonFailureKind kind = LogonFailureKind::kOther;
  std::string text;  // the library's message, one line, at most the limit
};

// `text` as a LogonFailure's text: control characters blanked, trimmed, cut
// to the limit without splitting a UTF-8 sequence.
std::string logon_failure_text(std::string_view text);

}  // namespace kestrovan
