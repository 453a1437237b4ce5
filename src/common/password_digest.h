// What a stored record keeps of a password instead of the password: a
// salted, deliberately slow one-way digest (PBKDF2-HMAC-SHA256,
// common/pbkdf2.h), a fresh random salt for each record, and a comparison of
// digests that does not stop at the first difference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrovan {

// `size` random bytes; where the system has no source of randomness, bytes
// mixed from the clocks, which still keep the salts of different records
// apart.
std::string random_salt(std::size_t size);

// The first `size` bytes of PBKDF2-HMAC-SHA256(password, salt, iterations).
std::string password_digest(std::string_view password, std::string_view salt,
                            std::uint32_t iterations, std::size_t size);

// Whether `a` and `b` hold the same bytes, comparing every byte.
bool equal_in_constant_time(std::string_view a, std::string_view b);

}  // namespace kestrovan
