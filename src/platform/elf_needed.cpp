#include "platform/elf_needed.h"

#include <algorithm>
#include <cstdint>

#include "platform/image_bytes.h"

namespace kestrovan::platform {

namespace {

// Fields of the ELF format (the System V ABI, "Object Files").
constexpr std::uint64_t kClassField = 4;  // 1: 32-bit, 2: 64-bit
constexpr std::uint64_t kDataField = 5;   // 1: little-endian, 2: big-endian
constexpr std::uint64_t kLoadSegment = 1;
constexpr std::uint64_t kDynamicSegment = 2;
constexpr std::uint64_t kTagEnd = 0;
constexpr std::uint64_t kTagNeeded = 1;
constexpr std::uint64_t kTagStringTable = 5;
constexpr std::uint64_t kTagStringTableSize = 10;

struct Segment {
  std::uint64_t type, offset, address, file_size;
};

// The reads of one image's class and byte order.
class Reader {
 public:
  Reader(const ImageBytes& bytes, bool sixty_four, bool big_endian)
      : bytes_(bytes), wide_(sixty_four), big_(big_endian) {}

  bool field(std::uint64_t at, unsigned width, std::uint64_t& value) const {
    return bytes_.integer(at, width, big_, value);
  }
  // An address, offset or size: 8 bytes in a 64-bit image, 4 in a 32-bit one.
  bool word(std::uint64_t at, std::uint64_t& value) const {
    return field(at, wide_ ? 8 : 4, value);
  }

  // The program headers; false when they do not fit.
  bool segments(std::vector<Segment>& segments) const {
    std::uint64_t table = 0, entry_size = 0, count = 0;
    if (!word(wide_ ? 32 : 28, table) || !field(wide_ ? 54 : 42, 2, entry_size) ||
        !field(wide_ ? 56 : 44, 2, count)) {
      return false;
    }
    const std::uint64_t needed_size = wide_ ? 56 : 32;
    if (count > 0 && entry_size < needed_size) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t at = table + i * entry_size;
      Segment s{};
      // 64-bit: type, flags, offset, address, physical address, file size;
      // 32-bit: type, offset, address, physical address, file size.
      if (!field(at, 4, s.type) || !word(at + (wide_ ? 8 : 4), s.offset) ||
          !word(at + (wide_ ? 16 : 8), s.address) || !word(at + (wide_ ? 32 : 16), s.file_size)) {
        return false;
      }
      segments.push_back(s);
    }
    return true;
  }

  std::uint64_t entry_size() const { return wide_ ? 16 : 8; }

 private:
  const ImageBytes& bytes_;
  bool wide_, big_;
};

// The file bytes of the loadable segment holding the address `address`,
// from that address on; empty when none holds it.
std::string_view loaded_bytes(std::string_view image, const std::vector<Segment>& segments,
                              std::uint64_t address) {
  for (const Segment& s : segments) {
    if (s.type != kLoadSegment || address < s.address || address - s.address >= s.file_size) {
      continue;
    }
    // Compared against what is left of the image, so that no sum of a
    // crafted offset and size can wrap round.
    const std::uint64_t delta = address - s.address;
    if (s.offset > image.size() || delta >= image.size() - s.offset) return {};
    const std::uint64_t start = s.offset + delta;
    const std::uint64_t end =
        s.offset + std::min<std::uint64_t>(s.file_size, image.size() - s.offset);
    return image.substr(start, end - start);
  }
  return {};
}

}  // namespace

ElfNeeded read_elf_needed(std::string_view image) {
  ElfNeeded result;
  const ImageBytes bytes(image);
  std::uint64_t elf_class = 0, data = 0;
  if (image.substr(0, 4) !=
          "\x7F"
          "ELF" ||
      !bytes.little(kClassField, 1, elf_class) || !bytes.little(kDataField, 1, data) ||
      (elf_class != 1 && elf_class != 2) || (data != 1 && data != 2)) {
    return result;
  }
  result.bits = elf_class == 2 ? 64 : 32;
  const Reader reader(bytes, elf_class == 2, data == 2);
  std::vector<Segment> segments;
  if (!reader.segments(segments)) {
    result.complete = false;
    return result;
  }
  auto dynamic = std::find_if(segments.begin(), segments.end(),
                              [](const Segment& s) { return s.type == kDynamicSegment; });
  if (dynamic == segments.end()) return result;  // linked statically: needs nothing

  std::vector<std::uint64_t> needed;
  std::uint64_t table = 0, table_size = 0;
  bool table_given = false, size_given = false, ended = false;
  const std::uint64_t step = reader.entry_size();
  for (std::uint64_t i = 0; i < kDynamicEntryLimit && (i + 1) * step <= dynamic->file_size; ++i) {
    std::uint64_t tag = 0, value = 0;
    const std::uint64_t at = dynamic->offset + i * step;
    if (!reader.word(at, tag) || !reader.word(at + step / 2, value)) break;
    if (tag == kTagEnd) {
      ended = true;
      break;
    }
    if (tag == kTagNeeded) {
      needed.push_back(value);
    } else if (tag == kTagStringTable) {
      table = value;
      table_given = true;
    } else if (tag == kTagStringTableSize) {
      table_size = value;
      size_given = true;
    }
  }
  result.complete = ended;
  if (needed.empty()) return result;

  std::string_view strings =
      table_given ? loaded_bytes(image, segments, table) : std::string_view();
  if (size_given && table_size < strings.size()) strings = strings.substr(0, table_size);
  const ImageBytes names(strings);
  for (std::uint64_t offset : needed) {
    std::string name;
    if (!names.name(offset, kNeededNameLimit, {}, name)) {
      result.complete = false;
    } else if (std::find(result.needed.begin(), result.needed.end(), name) == result.needed.end()) {
      result.needed.push_back(name);
    }
  }
  return result;
}

}  // namespace kestrovan::platform
