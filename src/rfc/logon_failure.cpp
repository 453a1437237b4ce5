#include "rfc/logon_failure.h"

#include "common/text.h"
#include "rfc/rfc_session.h"

namespace kestrovan {

namespace {

// A fixed-size text field of the error record, up to its first zero byte.
template <std::size_t size>
std::string_view field(const char (&text)[size]) {
  return until_nul(std::string_view(text, size));
}

std::string one_line(std::string_view text) {
  std::string line;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    line.push_back(byte < 0x20 || byte == 0x7f ? ' ' : c);
  }
  std::string_view trimmed = trim_blanks(line);
  if (trimmed.size() <= kLogonFailureTextLimit) return std::string(trimmed);
  // Cut without splitting a UTF-8 sequence.
  std::size_t end = kLogonFailureTextLimit;
  while (end > 0 && (static_cast<unsigned char>(trimmed[end]) & 0xc0) == 0x80) --end;
  return std::string(trimmed.substr(0, end));
}

}  // namespace

LogonFailure classify_logon_error(const RFC_ERROR_INFO& error) {
  std::string_view key = trim_blanks(field(error.key));
  LogonFailure failure;
  if (equals_ignoring_case(key, kLogonRefusedKey)) {
    failure.kind = LogonFailureKind::kRefused;
  } else if (equals_ignoring_case(key, kNotReachedKey)) {
    failure.kind = LogonFailureKind::kNotReached;
  }
  failure.text = one_line(field(error.message));
  return failure;
}

std::optional<LogonFailure> classify_open_ex_error(const RFC_ERROR_INFO_EX& error) {
  LogonFailure failure;
  if (error.group == RFC_ERROR_LOGON_FAILURE) {
    failure.kind = LogonFailureKind::kRefused;
  } else if (error.group == RFC_ERROR_COMMUNICATION) {
    failure.kind = LogonFailureKind::kNotReached;
  } else if (error.group == 0) {
    return std::nullopt;
  }
  failure.text = one_line(field(error.message));
  return failure;
}

LogonWatch::LogonWatch() : attempts_before_(logon_attempts_on_thread()) {}

LogonFailure LogonWatch::failure() const {
  if (logon_attempts_on_thread() == attempts_before_) return {};
  // A logon through RfcOpenEx has a record of its own, which says more
  // surely than the last error why that logon failed.
  if (auto failure = classify_open_ex_error(last_open_ex_error())) return *failure;
  return classify_logon_error(last_rfc_error());
}

}  // namespace kestrovan
