// The libraries a Linux shared object (an ELF image, 32- or 64-bit, of
// either byte order) names as needed (its DT_NEEDED entries), which the
// system's loader loads together with it. Read as the loader finds them:
// through the program headers' dynamic segment and the string table its
// loadable segments hold. From the file's bytes alone; every offset, count
// and name is checked against the bytes, so that a damaged, cut or crafted
// file gives fewer names, never a read past its end. Pure functions, safe
// from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrovan::platform {

// The longest needed name taken from an image.
inline constexpr std::size_t kNeededNameLimit = 255;

// How many entries of the dynamic segment are read at most; a real library
// has a few dozen.
inline constexpr std::size_t kDynamicEntryLimit = 4096;

struct ElfNeeded {
  // 32 or 64; 0 when the bytes are no ELF image (then nothing else is read).
  unsigned bits = 0;
  // The needed names in the order of the dynamic segment, each once.
  std::vector<std::string> needed;
  // False when a header, segment or name lay outside the bytes, the
  // dynamic segment had no end within kDynamicEntryLimit entries, or a name
  // was empty, longer than kNeededNameLimit or held a byte that is no
  // printable ASCII character: such names are left out.
  bool complete = true;
};

// The needed libraries of the image whose bytes (all of them, or its first
// part) are `image`.
ElfNeeded read_elf_needed(std::string_view image);

}  // namespace kestrovan::platform
