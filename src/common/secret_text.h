// Texts that come from an RFC library may repeat the password they were
// given ("password 'Geheim99' incorrect"). Such a text is withheld whole
// wherever it would go (a hint in a document, a refusal record, the fatal
// error report): blotting the password out would still show where it stood
// and how long it is. What stands in its place says what the library
// reported without its text: its error key where it gives one, else a fixed
// text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrovan {

// Shorter passwords are not looked for: SAP's minimum is longer, and a
// shorter one would withhold texts that merely hold the same letters.
inline constexpr std::size_t kShortestWatchedPassword = 3;

// What stands in for a withheld text where the library gives no key.
inline constexpr std::string_view kWithheldText =
    "the RFC library's text held the password and is withheld";

// Whether `text` holds `password` as a word: in any letter case, bounded by
// the text's ends or by characters that are neither letters nor digits.
bool holds_password(std::string_view text, std::string_view password);

// `text` as it is, or `stand_in` when it holds the password (kWithheldText
// when the stand-in is empty or holds the password itself).
std::string withheld_if_secret(std::string_view text, std::string_view password,
                               std::string_view stand_in = {});

}  // namespace kestrovan
