/*
 * Supplies what a stored password record needs: salt bytes, a PBKDF2-HMAC-SHA256 digest, and a
 * comparison that reads every byte of equal-size inputs.
 */
#include "common/password_digest.h"

#include <chrono>
#include <exception>
#include <random>

#include "common/pbkdf2.h"
#include "common/sha256.h"

namespace kestrovan {

std::string random_salt(std::size_t size) {
  std::string salt(size, '\0');
  try {
    std::random_device device;
    // Only the low byte of each device draw is kept.
    for (char& byte : salt) byte = static_cast<char>(device() & 0xff);
  } catch (const std::exception&) {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    auto seconds = std::chrono::system_clock::now().time_since_epoch().count();
    std::string mixed;
    // This fallback runs when std::random_device throws. It chains 32-byte digests of both clock
    // readings and a round number until there are enough bytes, so a size of 40 takes two rounds,
    // 64 bytes, cut to 40.
    for (std::size_t round = 0; mixed.size() < size; ++round) {
      Sha256Digest digest = sha256(std::to_string(ticks) + "/" + std::to_string(seconds) + "/" +
                                   std::to_string(round));
      mixed.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    }
    salt = mixed.substr(0, size);
  }
  return salt;
}

std::string password_digest(std::string_view password, std::string_view salt,
                            std::uint32_t iterations, std::size_t size) {
  return pbkdf2_hmac_sha256(password, salt, iterations, size);
}

bool equal_in_constant_time(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace kestrovan
