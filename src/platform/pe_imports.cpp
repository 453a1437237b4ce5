#include "platform/pe_imports.h"

#include <algorithm>
#include <cstdint>

#include "platform/image_bytes.h"

namespace kestrovan::platform {

namespace {

// Offsets of the PE format (Microsoft's "PE Format" documentation).
constexpr std::uint64_t kPeOffsetField = 0x3C;
constexpr std::uint64_t kCoffHeaderSize = 20;
constexpr std::uint64_t kSectionCountField = 2;   // in the COFF header
constexpr std::uint64_t kOptionalSizeField = 16;  // in the COFF header
constexpr std::uint64_t kHeadersSizeField = 60;   // SizeOfHeaders, in the optional header
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr unsigned kImportDirectory = 1;
constexpr unsigned kDelayImportDirectory = 13;
constexpr std::uint64_t kImportDescriptorSize = 20;    // IMAGE_IMPORT_DESCRIPTOR
constexpr std::uint64_t kDelayDescriptorSize = 32;     // IMAGE_DELAYLOAD_DESCRIPTOR
constexpr std::uint64_t kDelayAttributesRvaBased = 1;  // else the name is a virtual address
// A name that could stand for a file elsewhere is no DLL name.
constexpr std::string_view kNotInDllNames = "\\/:";

struct Section {
  std::uint64_t address, virtual_size, raw_size, raw_offset;
};

// An image's layout, as far as the imports need it.
class Layout {
 public:
  explicit Layout(const ImageBytes& bytes) : bytes_(bytes) {}

  // Reads the headers; false when they do not fit or are no PE32 or PE32+
  // optional header.
  bool read(bool& sixty_four) {
    std::uint64_t signature = 0, sections = 0, optional_size = 0, magic = 0;
    if (!bytes_.little(kPeOffsetField, 4, signature)) return false;
    const std::uint64_t coff = signature + 4;
    if (!bytes_.little(coff + kSectionCountField, 2, sections) ||
        !bytes_.little(coff + kOptionalSizeField, 2, optional_size)) {
      return false;
    }
    optional_ = coff + kCoffHeaderSize;
    optional_end_ = optional_ + optional_size;
    if (!bytes_.little(optional_, 2, magic)) return false;
    if (magic != kMagicPe32 && magic != kMagicPe32Plus) return false;
    sixty_four = magic == kMagicPe32Plus;
    // ImageBase, NumberOfRvaAndSizes and the data directories.
    const std::uint64_t base_field = sixty_four ? 24 : 28;
    const std::uint64_t count_field = sixty_four ? 108 : 92;
    directories_ = optional_ + (sixty_four ? 112 : 96);
    if (!bytes_.little(optional_ + base_field, sixty_four ? 8 : 4, image_base_) ||
        !bytes_.little(optional_ + count_field, 4, directory_count_) ||
        !bytes_.little(optional_ + kHeadersSizeField, 4, headers_size_)) {
      return false;
    }
    const std::uint64_t table = optional_end_;
    for (std::uint64_t i = 0; i < sections; ++i) {
      const std::uint64_t at = table + i * kSectionHeaderSize;
      Section s{};
      if (!bytes_.little(at + 8, 4, s.virtual_size) || !bytes_.little(at + 12, 4, s.address) ||
          !bytes_.little(at + 16, 4, s.raw_size) || !bytes_.little(at + 20, 4, s.raw_offset)) {
        return false;
      }
      sections_.push_back(s);
    }
    return true;
  }

  // The address of the data directory `index`; false when the image has no
  // such entry within its optional header, or the entry is empty.
  bool directory(unsigned index, std::uint64_t& address) const {
    address = 0;
    const std::uint64_t entry = directories_ + 8ull * index;
    if (index >= directory_count_ || entry + 8 > optional_end_) return false;
    return bytes_.little(entry, 4, address) && address != 0;
  }

  // The file offset of the relative virtual address `rva`: within the
  // headers, or within a section's bytes in the file. False when the
  // address lies in no bytes of the file.
  bool offset_of(std::uint64_t rva, std::uint64_t& offset) const {
    if (rva < headers_size_ && rva < bytes_.size()) {
      offset = rva;
      return true;
    }
    for (const Section& s : sections_) {
      if (rva >= s.address && rva - s.address < s.raw_size &&
          rva - s.address < std::max(s.virtual_size, s.raw_size)) {
        offset = s.raw_offset + (rva - s.address);
        return offset < bytes_.size();
      }
    }
    return false;
  }

  std::uint64_t image_base() const { return image_base_; }

 private:
  const ImageBytes& bytes_;
  std::uint64_t optional_ = 0, optional_end_ = 0, directories_ = 0;
  std::uint64_t image_base_ = 0, directory_count_ = 0, headers_size_ = 0;
  std::vector<Section> sections_;
};

bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& known) { return same_dll_name(known, name); });
}

// Adds the DLL name at the relative virtual address `rva` to `names`;
// false when there is no plain file name there.
bool add_name(const ImageBytes& bytes, const Layout& layout, std::uint64_t rva,
              std::vector<std::string>& names, const std::vector<std::string>& also_known) {
  std::uint64_t offset = 0;
  std::string name;
  if (!layout.offset_of(rva, offset) ||
      !bytes.name(offset, kImportNameLimit, kNotInDllNames, name)) {
    return false;
  }
  if (!listed(names, name) && !listed(also_known, name)) names.push_back(name);
  return true;
}

// The descriptors of the directory at `rva`, each `size` bytes: calls
// `one(offset)` for each until it returns false (the directory's end).
// False when a descriptor lies outside the bytes or no end came within
// kImportDescriptorLimit descriptors.
template <typename One>
bool each_descriptor(const Layout& layout, const ImageBytes& bytes, std::uint64_t rva,
                     std::uint64_t size, One one) {
  for (std::size_t i = 0; i < kImportDescriptorLimit; ++i) {
    std::uint64_t offset = 0;
    if (!layout.offset_of(rva + i * size, offset) || !bytes.holds(offset, size)) return false;
    if (!one(offset)) return true;
  }
  return false;
}

}  // namespace

bool same_dll_name(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

PeImports read_pe_imports(std::string_view image) {
  PeImports imports;
  imports.header = library_header_of(
      std::string(image.substr(0, std::min(image.size(), kLibraryHeaderReadLimit))));
  if (imports.header != LibraryHeader::k32Bit && imports.header != LibraryHeader::k64Bit) {
    return imports;
  }
  const ImageBytes bytes(image);
  Layout layout(bytes);
  bool sixty_four = false;
  // The loader takes a PE32 image for x86 and a PE32+ one for x64 alone.
  if (!layout.read(sixty_four) || sixty_four != (imports.header == LibraryHeader::k64Bit)) {
    imports.complete = false;
    return imports;
  }
  bool names_whole = true;
  std::uint64_t rva = 0;
  if (layout.directory(kImportDirectory, rva)) {
    // The loader's own end: a descriptor without a name or without its table.
    bool whole = each_descriptor(layout, bytes, rva, kImportDescriptorSize, [&](std::uint64_t at) {
      std::uint64_t name = 0, table = 0;
      bytes.little(at + 12, 4, name);
      bytes.little(at + 16, 4, table);
      if (name == 0 || table == 0) return false;
      names_whole &= add_name(bytes, layout, name, imports.imported, {});
      return true;
    });
    imports.complete &= whole;
  }
  if (layout.directory(kDelayImportDirectory, rva)) {
    bool whole = each_descriptor(layout, bytes, rva, kDelayDescriptorSize, [&](std::uint64_t at) {
      std::uint64_t attributes = 0, name = 0;
      bytes.little(at, 4, attributes);
      bytes.little(at + 4, 4, name);
      if (name == 0) return false;
      // Old 32-bit images hold the name's virtual address, not its relative one.
      if (!sixty_four && (attributes & kDelayAttributesRvaBased) == 0) {
        if (name < layout.image_base()) {
          names_whole = false;
          return true;
        }
        name -= layout.image_base();
      }
      names_whole &= add_name(bytes, layout, name, imports.delay_loaded, imports.imported);
      return true;
    });
    imports.complete &= whole;
  }
  imports.complete &= names_whole;
  return imports;
}

}  // namespace kestrovan::platform
