/*
 * Turns a library's logon message into one trimmed line of at most kLogonFailureTextLimit bytes.
 */
#include "rfc/logon_failure.h"

#include "common/text.h"

namespace kestrovan {

std::string logon_failure_text(std::string_view text) {
  const std::string line = replace_control_characters(text, ' ');
  std::string_view trimmed = trim_blanks(line);
  if (trimmed.size() <= kLogonFailureTextLimit) return std::string(trimmed);
  // Cut without splitting a UTF-8 sequence.
  std::size_t end = kLogonFailureTextLimit;
  while (end > 0 && (static_cast<unsigned char>(trimmed[end]) & 0xc0) == 0x80) --end;
  return std::string(trimmed.substr(0, end));
}

}  // namespace kestrovan
