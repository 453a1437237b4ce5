// Test support: small Windows library images (PE32 for x86, PE32+ for x64)
// with an import directory, a delay-load import directory and an export
// directory, as a linker lays them out: the headers in the first 0x200
// bytes, one section at the relative address 0x1000 holding the
// directories and the names. For the readers' unit tests and their fuzz
// corpus; the images are never run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrovan::testing_support {

struct PeImageShape {
  bool sixty_four = true;
  std::vector<std::string> imported = {};
  std::vector<std::string> delay_loaded = {};
  // Old 32-bit delay-load descriptors hold virtual addresses, not relative ones.
  bool delay_virtual_addresses = false;
  std::vector<std::string> exported = {};
};

class PeImageBuilder {
 public:
  static constexpr std::uint32_t kPeAt = 0x80;
  static constexpr std::uint32_t kHeadersSize = 0x200;
  static constexpr std::uint32_t kSectionAddress = 0x1000;
  static constexpr std::uint32_t kImageBase32 = 0x10000000;
  // Where the section's bytes begin in the file: the import descriptors.
  static constexpr std::uint32_t kSectionAt = kHeadersSize;

  // The offset of the optional header, and that of its data directories.
  static constexpr std::uint32_t optional_at() { return kPeAt + 4 + 20; }
  static std::uint32_t directories_at(bool sixty_four) {
    return optional_at() + (sixty_four ? 112 : 96);
  }

  static std::string build(const PeImageShape& shape) {
    std::string image(kHeadersSize, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    put(image, 0x3C, 4, kPeAt);
    image.replace(kPeAt, 4, std::string("PE\0\0", 4));
    const std::uint32_t coff = kPeAt + 4;
    const std::uint32_t optional_size = shape.sixty_four ? 0xF0 : 0xE0;
    put(image, coff, 2, shape.sixty_four ? 0x8664 : 0x014C);
    put(image, coff + 2, 2, 1);  // one section
    put(image, coff + 16, 2, optional_size);
    const std::uint32_t optional = optional_at();
    put(image, optional, 2, shape.sixty_four ? 0x20B : 0x10B);
    if (shape.sixty_four) {
      put(image, optional + 24, 8, 0x180000000ull);
    } else {
      put(image, optional + 28, 4, kImageBase32);
    }
    put(image, optional + 60, 4, kHeadersSize);
    put(image, optional + (shape.sixty_four ? 108 : 92), 4, 16);

    // The section: import descriptors with their end, delay-load
    // descriptors with their end, a thunk table, the export directory and
    // its name table, the names.
    std::string section;
    const std::uint32_t imports_size = 20 * (shape.imported.size() + 1);
    const std::uint32_t delays_size = 32 * (shape.delay_loaded.size() + 1);
    const std::uint32_t thunk = imports_size + delays_size;
    const std::uint32_t exports = thunk + 16;
    const std::uint32_t export_names = exports + 40;
    std::uint32_t names = export_names + 4 * shape.exported.size();
    section.assign(names, '\0');
    for (std::size_t i = 0; i < shape.imported.size(); ++i) {
      put(section, 20 * i + 12, 4, kSectionAddress + names);
      put(section, 20 * i + 16, 4, kSectionAddress + thunk);
      section += shape.imported[i] + '\0';
      names = section.size();
    }
    for (std::size_t i = 0; i < shape.delay_loaded.size(); ++i) {
      const std::uint32_t at = imports_size + 32 * i;
      std::uint64_t name = kSectionAddress + names;
      if (shape.delay_virtual_addresses) {
        name += kImageBase32;
      } else {
        put(section, at, 4, 1);  // the name is a relative address
      }
      put(section, at + 4, 4, name);
      section += shape.delay_loaded[i] + '\0';
      names = section.size();
    }
    put(section, exports + 24, 4, shape.exported.size());
    put(section, exports + 32, 4, kSectionAddress + export_names);
    for (std::size_t i = 0; i < shape.exported.size(); ++i) {
      put(section, export_names + 4 * i, 4, kSectionAddress + names);
      section += shape.exported[i] + '\0';
      names = section.size();
    }
    const std::uint32_t directories = directories_at(shape.sixty_four);
    if (!shape.exported.empty()) {
      put(image, directories, 4, kSectionAddress + exports);
      put(image, directories + 4, 4, 40);
    }
    if (!shape.imported.empty()) {
      put(image, directories + 8 * 1, 4, kSectionAddress);
      put(image, directories + 8 * 1 + 4, 4, imports_size);
    }
    if (!shape.delay_loaded.empty()) {
      put(image, directories + 8 * 13, 4, kSectionAddress + imports_size);
      put(image, directories + 8 * 13 + 4, 4, delays_size);
    }
    section.resize((section.size() + 0x1FF) & ~std::size_t{0x1FF}, '\0');
    const std::uint32_t table = optional + optional_size;
    image.replace(table, 6, ".idata");
    put(image, table + 8, 4, section.size());  // VirtualSize
    put(image, table + 12, 4, kSectionAddress);
    put(image, table + 16, 4, section.size());  // SizeOfRawData
    put(image, table + 20, 4, kSectionAt);
    return image + section;
  }

  // Writes `value` as `width` little-endian bytes at `at`.
  static void put(std::string& bytes, std::size_t at, unsigned width, std::uint64_t value) {
    for (unsigned i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  }
};

}  // namespace kestrovan::testing_support
