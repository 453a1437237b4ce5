/*
 * Computes PBKDF2 with HMAC-SHA256 and converts bytes to and from hexadecimal. KeyedHmac absorbs
 * the password's padded key blocks once, and pbkdf2_hmac_sha256 reuses those saved states for
 * every HMAC call. It appends 32-byte output blocks until the requested length is reached.
 */
#include "common/pbkdf2.h"

#include <algorithm>
#include <array>

#include "common/sha256.h"

namespace kestrovan {

namespace {

std::string_view bytes_of(const Sha256Digest& digest) {
  return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

// HMAC-SHA256 under one key, many times: the hash states after the key's
// inner and outer pads are kept, so each message costs two compressions
// fewer than starting anew.
class KeyedHmac {
 public:
  explicit KeyedHmac(std::string_view key) {
    std::array<std::uint8_t, kSha256BlockSize> block{};
    Sha256Digest hashed;
    // A key longer than the 64-byte block is replaced by its 32-byte digest. hashed is declared
    // outside this branch because key then views its bytes.
    if (key.size() > kSha256BlockSize) {
      hashed = sha256(key);
      key = bytes_of(hashed);
    }
    for (std::size_t i = 0; i < key.size(); ++i) block[i] = static_cast<std::uint8_t>(key[i]);
    std::array<char, kSha256BlockSize> inner_pad, outer_pad;
    for (std::size_t i = 0; i < kSha256BlockSize; ++i) {
      inner_pad[i] = static_cast<char>(block[i] ^ 0x36);
      outer_pad[i] = static_cast<char>(block[i] ^ 0x5c);
    }
    inner_.update(std::string_view(inner_pad.data(), inner_pad.size()));
    outer_.update(std::string_view(outer_pad.data(), outer_pad.size()));
  }

  // Works on copies of the saved states, so the object stays const and can be called again for
  // each iteration.
  Sha256Digest operator()(std::string_view message) const {
    Sha256 inner = inner_;
    inner.update(message);
    Sha256Digest inner_digest = inner.finish();
    Sha256 outer = outer_;
    outer.update(bytes_of(inner_digest));
    return outer.finish();
  }

 private:
  Sha256 inner_, outer_;
};

}  // namespace

std::string pbkdf2_hmac_sha256(std::string_view password, std::string_view salt,
                               std::uint32_t iterations, std::size_t length) {
  KeyedHmac hmac(password);
  std::string result;
  // Block indexes start at 1 and follow the salt big-endian. Length 64 takes blocks 1 and 2;
  // length 20 takes only block 1, cut to 20 bytes.
  for (std::uint32_t block = 1; result.size() < length; ++block) {
    std::string first(salt);
    first.push_back(static_cast<char>(block >> 24));
    first.push_back(static_cast<char>(block >> 16));
    first.push_back(static_cast<char>(block >> 8));
    first.push_back(static_cast<char>(block));
    Sha256Digest u = hmac(first);
    Sha256Digest t = u;
    // Each further iteration hashes the previous u and XORs it into t; with iterations 1, t stays
    // the first u.
    for (std::uint32_t i = 1; i < iterations; ++i) {
      u = hmac(bytes_of(u));
      for (std::size_t k = 0; k < t.size(); ++k) t[k] ^= u[k];
    }
    std::size_t take = std::min(t.size(), length - result.size());
    result.append(bytes_of(t).substr(0, take));
  }
  return result;
}

std::string to_hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char byte : bytes) {
    auto value = static_cast<unsigned char>(byte);
    text.push_back(kDigits[value >> 4]);
    text.push_back(kDigits[value & 0x0f]);
  }
  return text;
}

std::optional<std::string> from_hex(std::string_view text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Odd lengths are rejected, but an empty text gives an empty string rather than nothing.
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high << 4 | low));
  }
  return bytes;
}

}  // namespace kestrovan
