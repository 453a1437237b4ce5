// Conversions between the sensor's 8-bit texts and UTF-16, the encoding of
// the NetWeaver RFC library's strings.
//
//  - utf8_from_utf16: UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
//  - utf16_from_text: a text of the sensor's (from a profile or a file) to
//    UTF-16: as UTF-8 when it is valid UTF-8, otherwise as ISO 8859-1, the
//    code page of the non-Unicode world the profiles come from (the result
//    document reads texts the same way).
//  - whole_utf8_prefix: the longest prefix of at most `limit` bytes that
//    ends at a whole UTF-8 character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrovan {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::string utf8_from_utf16(std::u16string_view text);

// The first `characters` characters of `text` (a surrogate pair counts as
// one), never half a pair.
std::u16string_view first_utf16_characters(std::u16string_view text, std::size_t characters);

std::u16string utf16_from_text(std::string_view text);

std::string_view whole_utf8_prefix(std::string_view text, std::size_t limit);

}  // namespace kestrovan
