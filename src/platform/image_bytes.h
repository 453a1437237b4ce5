// Bounds-checked reads from the bytes of a library file, for the readers of
// Windows (PE) and Linux (ELF) images: integers of either byte order and
// zero-terminated names. Every read checks its whole extent against the
// bytes first, with no arithmetic that can wrap round; a read that does not
// fit fails and reads nothing. A view of bytes the caller keeps alive; no
// state, safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrovan::platform {

class ImageBytes {
 public:
  explicit ImageBytes(std::string_view bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }

  // Whether `count` bytes from `at` lie within the bytes.
  bool holds(std::uint64_t at, std::uint64_t count) const {
    return at <= bytes_.size() && count <= bytes_.size() - at;
  }

  // The unsigned integer of `width` bytes (1, 2, 4 or 8) at `at` into
  // `value`; false, and `value` 0, when it does not fit.
  bool integer(std::uint64_t at, unsigned width, bool big_endian, std::uint64_t& value) const {
    value = 0;
    if (width == 0 || width > 8 || !holds(at, width)) return false;
    for (unsigned i = 0; i < width; ++i) {
      unsigned index = big_endian ? i : width - 1 - i;
      value = (value << 8) | static_cast<unsigned char>(bytes_[at + index]);
    }
    return true;
  }

  bool little(std::uint64_t at, unsigned width, std::uint64_t& value) const {
    return integer(at, width, false, value);
  }

  // The name at `at`: the bytes up to its terminating zero, which must lie
  // within the bytes and within `limit` bytes of the name's start. False
  // when there is none so, or a byte of it is no printable ASCII character
  // or is one of `forbidden`; `name` then stays empty.
  bool name(std::uint64_t at, std::size_t limit, std::string_view forbidden,
            std::string& name) const {
    name.clear();
    if (at >= bytes_.size()) return false;
    std::string_view rest = bytes_.substr(at);
    std::size_t end = rest.substr(0, limit + 1).find('\0');
    if (end == std::string_view::npos || end == 0) return false;
    for (char c : rest.substr(0, end)) {
      if (c < 0x20 || c > 0x7E || forbidden.find(c) != std::string_view::npos) return false;
    }
    name.assign(rest.substr(0, end));
    return true;
  }

 private:
  std::string_view bytes_;
};

}  // namespace kestrovan::platform
