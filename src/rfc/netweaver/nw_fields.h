// A field read through the NetWeaver API as the classic path gives it: the
// library fills a buffer longer than any field (a newer release may lengthen
// one), then the text is cut to the field's length in the classic record
// (common/sap_system.h), in whole characters, trailing blanks kept, ending
// early at a zero character as a classic record's text does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/sap_system.h"

namespace kestrovan {

// Characters RfcGetChars may write for one field.
inline constexpr unsigned kFieldReadLength = 512;
// Characters of the release text kept from RfcGetVersion.
inline constexpr std::size_t kReleaseTextLimit = 64;

// The field's length in `record`; 0 when the record has no such field.
unsigned classic_field_length(const sap::Record& record, std::string_view field);

// The first `length` characters of `buffer` up to a zero character, as UTF-8.
std::string classic_field_text(std::u16string_view buffer, unsigned length);

}  // namespace kestrovan
