/*
 * Parses the PE headers: the offset at 0x3C leads to the COFF header, then the optional header,
 * whose magic decides the field offsets, and then the section table, which begins where
 * SizeOfOptionalHeader says the optional header ends. read stores the optional header's bounds,
 * the start of the data directories, the image base, the directory count, SizeOfHeaders and the
 * sections, which it appends. directory and offset_of use only this stored state, so they give
 * results only after read has returned true; before that, the count is 0 and no section is known.
 * Every read goes through ImageBytes and fails instead of passing the end of the bytes.
 */
#include "platform/pe_layout.h"

#include <algorithm>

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

}  // namespace

bool PeLayout::read(bool& sixty_four) {
  std::uint64_t signature = 0, sections = 0, optional_size = 0, magic = 0;
  if (!bytes_.little(kPeOffsetField, 4, signature)) return false;
  // The offset read at 0x3C points at the 4-byte PE signature, which the COFF header follows.
  const std::uint64_t coff = signature + 4;
  if (!bytes_.little(coff + kSectionCountField, 2, sections) ||
      !bytes_.little(coff + kOptionalSizeField, 2, optional_size) || sections > kPeSectionLimit) {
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
  // A single section header that cannot be read fails the whole layout.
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

bool PeLayout::directory(unsigned index, std::uint64_t& address) const {
  address = 0;
  const std::uint64_t entry = directories_ + 8ull * index;
  // The entry must fit inside the declared optional header even when the count claims more
  // entries. For example, with 16 entries claimed but room for only 13, index 13 is refused.
  if (index >= directory_count_ || entry + 8 > optional_end_) return false;
  // An address of 0 means the image has no such directory.
  return bytes_.little(entry, 4, address) && address != 0;
}

bool PeLayout::offset_of(std::uint64_t rva, std::uint64_t& offset) const {
  // Inside the headers an address equals its file offset.
  if (rva < headers_size_ && rva < bytes_.size()) {
    offset = rva;
    return true;
  }
  for (const Section& s : sections_) {
    // Subtracting instead of adding keeps an address near 2^32 from wrapping round. For example,
    // with address 0x1000, raw size 0x200 and raw offset 0x400, rva 0x1010 gives offset 0x410. The
    // first matching section wins.
    if (rva >= s.address && rva - s.address < s.raw_size) {
      offset = s.raw_offset + (rva - s.address);
      // Only the first byte is checked here; the caller's reads check the rest against the bytes.
      return offset < bytes_.size();
    }
  }
  return false;
}

}  // namespace kestrovan::platform
