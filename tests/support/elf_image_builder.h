// Test support: small Linux shared-object images (ELF, 32- or 64-bit, of
// either byte order) with needed libraries, as a linker lays them out: the
// ELF header, two program headers (one loadable segment over the whole file
// at address 0x10000, the dynamic segment), the dynamic entries (needed
// names, string table, its size, the end) and the string table. For the
// readers' unit tests and their fuzz corpus; the images are never loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrovan::testing_support {

struct ElfImageShape {
  bool sixty_four = true;
  bool big_endian = false;
  std::vector<std::string> needed;
};

class ElfImageBuilder {
 public:
  static constexpr std::uint64_t kLoadAddress = 0x10000;

  static std::uint64_t header_size(bool sixty_four) { return sixty_four ? 64 : 52; }
  static std::uint64_t segment_size(bool sixty_four) { return sixty_four ? 56 : 32; }
  static std::uint64_t entry_size(bool sixty_four) { return sixty_four ? 16 : 8; }
  // Where the dynamic entries begin.
  static std::uint64_t dynamic_at(bool sixty_four) {
    return header_size(sixty_four) + 2 * segment_size(sixty_four);
  }

  static std::string build(const ElfImageShape& shape) {
    const bool w = shape.sixty_four;
    std::string strings(1, '\0');
    std::vector<std::uint64_t> offsets;
    for (const std::string& name : shape.needed) {
      offsets.push_back(strings.size());
      strings += name + '\0';
    }
    const std::uint64_t entries = shape.needed.size() + 3;
    const std::uint64_t dynamic = dynamic_at(w);
    const std::uint64_t table = dynamic + entries * entry_size(w);
    std::string image(table, '\0');
    image += strings;
    const std::uint64_t size = image.size();

    image.replace(0, 4,
                  "\x7F"
                  "ELF");
    image[4] = w ? 2 : 1;
    image[5] = shape.big_endian ? 2 : 1;
    image[6] = 1;
    Put put{image, w, shape.big_endian};
    put.field(16, 2, 3);  // a shared object
    put.field(w ? 32 : 28, w ? 8 : 4, header_size(w));
    put.field(w ? 54 : 42, 2, segment_size(w));
    put.field(w ? 56 : 44, 2, 2);
    put.segment(header_size(w), 1, 0, size);
    put.segment(header_size(w) + segment_size(w), 2, dynamic, table - dynamic);
    std::uint64_t at = dynamic;
    for (std::uint64_t offset : offsets) {
      put.entry(at, 1, offset);
      at += entry_size(w);
    }
    put.entry(at, 5, kLoadAddress + table);
    put.entry(at + entry_size(w), 10, strings.size());
    return image;  // the last entry, all zero, is the end
  }

  // Writes fields of an image of one class and byte order.
  struct Put {
    std::string& image;
    bool sixty_four, big_endian;

    void field(std::uint64_t at, unsigned width, std::uint64_t value) {
      for (unsigned i = 0; i < width; ++i) {
        unsigned shift = 8 * (big_endian ? width - 1 - i : i);
        image[at + i] = static_cast<char>(value >> shift);
      }
    }
    void word(std::uint64_t at, std::uint64_t value) { field(at, sixty_four ? 8 : 4, value); }
    // A program header: its type, and the file bytes it covers, loaded at
    // kLoadAddress plus their offset.
    void segment(std::uint64_t at, std::uint64_t type, std::uint64_t offset, std::uint64_t size) {
      field(at, 4, type);
      word(at + (sixty_four ? 8 : 4), offset);
      word(at + (sixty_four ? 16 : 8), kLoadAddress + offset);
      word(at + (sixty_four ? 32 : 16), size);
    }
    void entry(std::uint64_t at, std::uint64_t tag, std::uint64_t value) {
      word(at, tag);
      word(at + (sixty_four ? 8 : 4), value);
    }
  };
};

}  // namespace kestrovan::testing_support
