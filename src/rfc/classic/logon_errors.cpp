/*
 * Turns the classic library's error records into a LogonFailure. The kind comes from the trimmed
 * key or from the error group. The text comes from the message field, bounded by its array,
 * withheld when it holds the password and then shaped by logon_failure_text.
 */
#include "rfc/classic/logon_errors.h"

#include <string>

#include "common/secret_text.h"
#include "common/text.h"

namespace kestrovan {

namespace {

// A fixed-size text field of the error record, up to its first zero byte.
template <std::size_t size>
std::string_view field(const char (&text)[size]) {
  // Bounded by the array size, so a message that fills its field with no zero byte is still read
  // only within the field.
  return until_nul(std::string_view(text, size));
}

}  // namespace

LogonFailure classify_logon_error(const RFC_ERROR_INFO& error, std::string_view password) {
  // Blanks around the key are ignored and the comparison ignores case, so "rfc_error_logon_failure
  // " counts as refused, while "RFC_ERROR_LOGON_FAILUREX" does not.
  std::string_view key = trim_blanks(field(error.key));
  LogonFailure failure;
  // Any other key keeps the default kind, which the tests expect to be kOther.
  if (equals_ignoring_case(key, kLogonRefusedKey)) {
    failure.kind = LogonFailureKind::kRefused;
  } else if (equals_ignoring_case(key, kNotReachedKey)) {
    failure.kind = LogonFailureKind::kNotReached;
  }
  // The key is passed as the text that stands in when the message holds the password.
  failure.text = logon_failure_text(withheld_if_secret(field(error.message), password, key));
  return failure;
}

std::optional<LogonFailure> classify_open_ex_error(const RFC_ERROR_INFO_EX& error,
                                                   std::string_view password) {
  LogonFailure failure;
  if (error.group == RFC_ERROR_LOGON_FAILURE) {
    failure.kind = LogonFailureKind::kRefused;
  } else if (error.group == RFC_ERROR_COMMUNICATION) {
    failure.kind = LogonFailureKind::kNotReached;
  } else if (error.group == 0) {
    return std::nullopt;
  }
  failure.text = logon_failure_text(
      withheld_if_secret(field(error.message), password, trim_blanks(field(error.key))));
  return failure;
}

}  // namespace kestrovan
