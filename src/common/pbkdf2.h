// PBKDF2 with HMAC-SHA256 as its pseudo-random function (RFC 8018, section
// 5.2): a deliberately slow one-way function of a password and a salt, so
// that trying candidate passwords against a stored result costs each try the
// same work. Also the hexadecimal form such results are stored in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrovan {

// The first `length` bytes of PBKDF2-HMAC-SHA256(password, salt,
// iterations); `iterations` is at least 1.
std::string pbkdf2_hmac_sha256(std::string_view password, std::string_view salt,
                               std::uint32_t iterations, std::size_t length);

// Lower-case hexadecimal digits, two a byte.
std::string to_hex(std::string_view bytes);

// The bytes of an even number of hexadecimal digits (either case); nothing
// when `text` holds anything else.
std::optional<std::string> from_hex(std::string_view text);

}  // namespace kestrovan
