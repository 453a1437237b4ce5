// Texts of the NetWeaver front of the built-in library: the API speaks
// UTF-16 (SAP_UC), the landscape file holds bytes of a non-Unicode system.
//
//  - widen: each byte becomes one UTF-16 code unit (Latin-1), so that a text
//    gives the caller the same characters through both APIs; "\uXXXX" (four
//    hex digits) becomes that code unit, so that a landscape can show
//    characters beyond Latin-1 (one beyond U+FFFF as two escapes, a
//    surrogate pair). Anything else stays as it is.
//  - narrow: a zero-terminated UTF-16 text as UTF-8, for names, values and
//    the call record (a lone surrogate becomes U+FFFD).
//  - copy_terminated: into a fixed field of the error information, cut to
//    the field (never in the middle of a surrogate pair) and zero-terminated.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "nwrfc_api.h"

namespace rfcsim::nw {

std::u16string widen(std::string_view bytes);

std::string narrow(const nwrfc::SAP_UC* text);

void copy_terminated(nwrfc::SAP_UC* field, std::size_t capacity, const std::u16string& text);

// `text` cut to at most `length` code units, never inside a surrogate pair.
std::u16string cut_units(const std::u16string& text, std::size_t length);

}  // namespace rfcsim::nw
