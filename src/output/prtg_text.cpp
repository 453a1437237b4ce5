#include "output/prtg_text.h"

#include <algorithm>

namespace kestrovan {

namespace {

// The bytes of the character that starts at `at`: an entity up to its ";",
// a UTF-8 sequence by its lead byte, any other byte alone. A sequence cut
// short at the end of the text counts as far as it goes.
std::size_t character_size(std::string_view escaped, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(escaped[at]);
  std::size_t size = 1;
  if (lead == '&') {
    const std::size_t end = escaped.find(';', at);
    if (end != std::string_view::npos) size = end - at + 1;
  } else if (lead >= 0xC0) {
    size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  }
  return std::min(size, escaped.size() - at);
}

}  // namespace

std::size_t xml_text_characters(std::string_view escaped) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < escaped.size(); at += character_size(escaped, at)) ++characters;
  return characters;
}

std::size_t xml_text_prefix(std::string_view escaped, std::size_t limit) {
  std::size_t at = 0;
  for (std::size_t characters = 0; at < escaped.size() && characters < limit; ++characters) {
    at += character_size(escaped, at);
  }
  return at;
}

}  // namespace kestrovan
