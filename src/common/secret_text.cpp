#include "common/secret_text.h"

#include "common/text.h"

namespace kestrovan {

namespace {

// Letters and digits continue a word; so does every byte of a UTF-8
// sequence, which stands for a letter of another script.
bool in_word(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || byte >= 0x80;
}

}  // namespace

bool holds_password(std::string_view text, std::string_view password) {
  if (password.size() < kShortestWatchedPassword || text.size() < password.size()) return false;
  for (std::size_t at = 0; at + password.size() <= text.size(); ++at) {
    if (!equals_ignoring_case(text.substr(at, password.size()), password)) continue;
    const bool starts = at == 0 || !in_word(text[at - 1]) || !in_word(password.front());
    const std::size_t end = at + password.size();
    const bool ends = end == text.size() || !in_word(text[end]) || !in_word(password.back());
    if (starts && ends) return true;
  }
  return false;
}

std::string withheld_if_secret(std::string_view text, std::string_view password,
                               std::string_view stand_in) {
  if (!holds_password(text, password)) return std::string(text);
  if (stand_in.empty() || holds_password(stand_in, password)) return std::string(kWithheldText);
  return std::string(stand_in);
}

}  // namespace kestrovan
