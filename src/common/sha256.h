// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104), on bytes held in strings.
// Used for the one-way digest of a refused password; nothing here is secret
// beyond what the caller passes in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrovan {

inline constexpr std::size_t kSha256Size = 32;
inline constexpr std::size_t kSha256BlockSize = 64;

using Sha256Digest = std::array<std::uint8_t, kSha256Size>;

// Incremental SHA-256: update() any number of times, then finish() once.
class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  Sha256Digest finish();

 private:
  void compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, kSha256BlockSize> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t total_bytes_ = 0;
};

Sha256Digest sha256(std::string_view bytes);

// HMAC-SHA256 of `message` under `key` (a key longer than a block is hashed
// first, as RFC 2104 says).
Sha256Digest hmac_sha256(std::string_view key, std::string_view message);

}  // namespace kestrovan
