// PRTG's bound on the text of its sensors: a <Text> holds at most
// kPrtgTextLimit characters as PRTG reads them, an entity ("&amp;") or a
// UTF-8 sequence counting as one character. Texts that could be longer are
// cut at a whole character so that PRTG shows them as the sensor wrote them.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrovan {

inline constexpr std::size_t kPrtgTextLimit = 2000;

// The characters of escaped XML text: each entity, each UTF-8 sequence and
// each other byte counts once.
std::size_t xml_text_characters(std::string_view escaped);

// How many bytes of escaped XML text hold its first `limit` characters
// (all of it when it has no more), never splitting an entity or a UTF-8
// sequence.
std::size_t xml_text_prefix(std::string_view escaped, std::size_t limit);

}  // namespace kestrovan
