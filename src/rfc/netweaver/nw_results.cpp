/*
 * Turns the RFC library's error record into what the sensor reports: classic-style messages for
 * failed calls and lookups, whether the connection is gone, a logon failure kind with its text,
 * and a one-line hint. The record's fixed-size UTF-16 fields are read through text_of. Logon texts
 * and hints pass through withheld_if_secret, so a text holding the password is replaced.
 * needs_one_logon_at_a_time stands apart and judges only version numbers.
 */
#include "rfc/netweaver/nw_results.h"

#include <string_view>

#include "common/secret_text.h"
#include "common/text.h"
#include "common/utf16.h"

namespace kestrovan {

namespace {

using nwrfc::RFC_RC;

// Release 7.50 in its four-digit form; needs_one_logon_at_a_time scales a three-digit 750 up to
// this.
constexpr unsigned kRelease750 = 7500;
constexpr unsigned kFirstThreadSafePatchLevel = 13;
constexpr std::string_view kErrorLinePrefix = "ERROR";
// The key of a refused logon, also where code and group say nothing.
constexpr std::string_view kLogonFailureKey = "RFC_LOGON_FAILURE";

// Reads up to the first zero, or all N characters when there is none, so a field filled to its end
// still yields text without reading past it.
template <std::size_t N>
std::string text_of(const nwrfc::SAP_UC (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return utf8_from_utf16(std::u16string_view(field, length));
}

std::string system_exception() { return "Error 1013: Sys-Exception raised !"; }

// Only the ABAP exception carries `key`, so an empty key gives "Error 1012: Exception.: " with
// nothing after it.
std::string failure_message(RFC_RC code, const std::string& key) {
  switch (code) {
    case nwrfc::RFC_ABAP_EXCEPTION:
      return "Error 1012: Exception.: " + key;
    case nwrfc::RFC_ABAP_RUNTIME_FAILURE:
    case nwrfc::RFC_ABAP_MESSAGE:
    case nwrfc::RFC_ABAP_CLASS_EXCEPTION:
      return system_exception();
    case nwrfc::RFC_COMMUNICATION_FAILURE:
    case nwrfc::RFC_CLOSED:
    case nwrfc::RFC_TIMEOUT:
    case nwrfc::RFC_CANCELED:
      return "Error 1014: RFC-Failure raised !";
    default:
      return "Error 1015: Other Failure raised !";
  }
}

// The line of `message` that says what happened.
std::string_view telling_line(std::string_view message) {
  // Holds the first line that is not blank after trimming, which is the answer when no ERROR line
  // turns up; blank lines leave it empty for a later line to fill.
  std::string_view first;
  while (!message.empty()) {
    // A lone CR ends a line too, as everywhere the sensor reads lines.
    std::size_t end = message.find_first_of("\r\n");
    std::string_view line = trim_blanks(message.substr(0, end));
    // Without a line end the rest is the last line; otherwise one character past the CR or LF is
    // skipped, so a CR LF pair yields an empty line that is then passed over.
    message = end == std::string_view::npos ? std::string_view() : message.substr(end + 1);
    // Only the word followed by a blank or tab counts: "ERRORS here" and a bare "ERROR" do not.
    // What follows the word is returned, trimmed.
    if (line.rfind(kErrorLinePrefix, 0) == 0 && line.size() > kErrorLinePrefix.size() &&
        (line[kErrorLinePrefix.size()] == ' ' || line[kErrorLinePrefix.size()] == '\t')) {
      return trim_blanks(line.substr(kErrorLinePrefix.size()));
    }
    if (first.empty()) first = line;
  }
  return first;
}

}  // namespace

std::string invoke_failure_message(const nwrfc::RFC_ERROR_INFO& error) {
  std::string key = text_of(error.key);
  return failure_message(error.code, key);
}

// An ABAP exception here is the lookup's own, so it becomes a system exception rather than Error
// 1012 with a key; other codes reach failure_message with no key.
std::string lookup_failure_message(const nwrfc::RFC_ERROR_INFO& error) {
  switch (error.code) {
    case nwrfc::RFC_ABAP_EXCEPTION:  // FU_NOT_FOUND
    case nwrfc::RFC_NOT_FOUND:
    case nwrfc::RFC_AUTHORIZATION_FAILURE:
      return system_exception();
    default:
      return failure_message(error.code, {});
  }
}

// The code is checked first, then the group, so either alone decides; for example,
// RFC_UNKNOWN_ERROR with the logon-failure group returns true.
bool connection_ended(const nwrfc::RFC_ERROR_INFO& error) {
  switch (error.code) {
    case nwrfc::RFC_COMMUNICATION_FAILURE:
    case nwrfc::RFC_ABAP_RUNTIME_FAILURE:
    case nwrfc::RFC_ABAP_MESSAGE:
    case nwrfc::RFC_CLOSED:
    case nwrfc::RFC_CANCELED:
    case nwrfc::RFC_INVALID_HANDLE:
    case nwrfc::RFC_EXTERNAL_FAILURE:
      return true;
    default:
      break;
  }
  switch (error.group) {
    case nwrfc::ERROR_GROUP_ABAP_RUNTIME_FAILURE:
    case nwrfc::ERROR_GROUP_LOGON_FAILURE:
    case nwrfc::ERROR_GROUP_COMMUNICATION_FAILURE:
    case nwrfc::ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE:
      return true;
    default:
      return false;
  }
}

LogonFailure classify_netweaver_logon(const nwrfc::RFC_ERROR_INFO& error,
                                      std::string_view password) {
  LogonFailure failure;
  // Trimmed so that a key with blanks around it still matches kLogonFailureKey.
  const std::string key(trim_blanks(text_of(error.key)));
  if (error.code == nwrfc::RFC_LOGON_FAILURE || error.code == nwrfc::RFC_AUTHENTICATION_FAILURE ||
      error.group == nwrfc::ERROR_GROUP_LOGON_FAILURE || key == kLogonFailureKey) {
    failure.kind = LogonFailureKind::kRefused;
  } else if (error.code == nwrfc::RFC_COMMUNICATION_FAILURE) {
    failure.kind = LogonFailureKind::kNotReached;
  } else {
    failure.kind = LogonFailureKind::kOther;
  }
  const std::string message = text_of(error.message);
  // An empty message falls back to the key; otherwise the message is shown, with the key standing
  // in should it hold the password.
  failure.text = logon_failure_text(message.empty() ? withheld_if_secret(key, password)
                                                    : withheld_if_secret(message, password, key));
  return failure;
}

std::string netweaver_hint(const nwrfc::RFC_ERROR_INFO& error, std::string_view password) {
  const std::string message = text_of(error.message);
  const std::string key(trim_blanks(text_of(error.key)));
  // Takes the line from the key when there is no message, so a key of several lines gives its
  // first non-blank line.
  std::string line(telling_line(message.empty() ? key : message));
  // When both are empty the code is named instead; for example, RFC_OK gives "(code 0)".
  if (line.empty()) line = "no text from the RFC library (code " + std::to_string(error.code) + ")";
  line = withheld_if_secret(line, password, key);
  // Cut after the password check, at a whole UTF-8 character, so at most 512 bytes follow " - ".
  return " - " + std::string(whole_utf8_prefix(line, kNetWeaverHintLimit));
}

std::string lookup_failure_hint(const nwrfc::RFC_ERROR_INFO& error, std::string_view function,
                                std::string_view password) {
  // An exact match after trimming: " FU_NOT_FOUND " counts and "FU_NOT_FOUND_2" does not. The code
  // is not looked at.
  if (trim_blanks(text_of(error.key)) != kFunctionNotFoundKey)
    return netweaver_hint(error, password);
  // The name is one of the sensor's own function modules: short, ASCII.
  return " - function module " + std::string(function) + " does not exist in this system (" +
         std::string(kFunctionNotFoundKey) + ")";
}

bool needs_one_logon_at_a_time(unsigned major, unsigned /*minor*/, unsigned patch_level) {
  // Some releases count 7.50 as 750: the same number, a tenth.
  const unsigned release = major < 1000 ? major * 10 : major;
  if (release > kRelease750) return false;
  // Below 7.50 always; at 7.50 only before patch level 13. An unknown major of 0 falls below and
  // so takes turns.
  return release < kRelease750 || patch_level < kFirstThreadSafePatchLevel;
}

}  // namespace kestrovan
