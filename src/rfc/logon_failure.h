// Why a logon failed, as the RFC library tells it through its last error on
// the calling thread:
//
//  - refused: the system turned the credentials down (wrong user or
//    password, user locked, password to be changed); the classic library's
//    error key is then "RFC_ERROR_LOGON_FAILURE", and the built-in library
//    uses the same key;
//  - not reached: no partner answered ("RFC_ERROR_COMMUNICATION");
//  - other: anything else, also a failure before the library was asked to
//    log on at all (the last error then belongs to an earlier step).
//
// The library's message text comes along for the record, cleaned of control
// characters and cut.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "rfc_api.h"

namespace kestrovan {

inline constexpr std::string_view kLogonRefusedKey = "RFC_ERROR_LOGON_FAILURE";
inline constexpr std::string_view kNotReachedKey = "RFC_ERROR_COMMUNICATION";
inline constexpr std::size_t kLogonFailureTextLimit = 200;

enum class LogonFailureKind { kRefused, kNotReached, kOther };

struct LogonFailure {
  LogonFailureKind kind = LogonFailureKind::kOther;
  std::string text;  // the library's message, one line, at most the limit
};

// The failure an error record describes.
LogonFailure classify_logon_error(const RFC_ERROR_INFO& error);

// The failure RfcOpenEx's own record describes, by its error group;
// nothing when the library left the record empty.
std::optional<LogonFailure> classify_open_ex_error(const RFC_ERROR_INFO_EX& error);

// Watches one logon attempt on the calling thread: made right before
// open_connection, asked right after it failed, on the same thread.
class LogonWatch {
 public:
  LogonWatch();
  // Why the logon failed; "other" with no text when the library was never
  // asked to log on since the watch was made.
  LogonFailure failure() const;

 private:
  unsigned long attempts_before_;
};

}  // namespace kestrovan
