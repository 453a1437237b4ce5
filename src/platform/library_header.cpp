/*
 * Reads the start of a library file to tell what kind of image it is and its bitness, and words
 * the error 193 message from that. library_header_of checks the DOS stub's "MZ", follows the
 * offset at 0x3C to the "PE\0\0" signature, and maps the machine field after it. library_bits_of
 * tests for an ELF header first and otherwise falls back to the PE reading. The _file variants
 * read at most kLibraryHeaderReadLimit bytes and hand them on, so a signature beyond that limit
 * reads as no library.
 */
#include "platform/library_header.h"

#include <cstdint>
#include <cstdio>

#include "platform/platform.h"

namespace kestrovan::platform {

namespace {

// The DOS stub's field that holds the offset of the PE signature.
constexpr std::size_t kPeOffsetField = 0x3C;
constexpr std::uint16_t kMachineX86 = 0x014C;
constexpr std::uint16_t kMachineX64 = 0x8664;
// The byte of an ELF header that tells 32-bit from 64-bit images.
constexpr std::size_t kElfClassField = 4;

// Assembles count bytes from at, last byte first, so the bytes 80 00 00 00 give 0x80. It checks no
// bounds, so each caller checks the extent first.
std::uint32_t little_endian(const std::string& bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = count; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// The first bytes of the file `path`; empty when it cannot be read.
std::string file_head(const std::string& path) {
  std::FILE* file = open_for_reading(path);
  if (!file) return {};
  std::string head(kLibraryHeaderReadLimit, '\0');
  // A short read trims the string: a 100-byte file gives a 100-byte head, and a failed read gives
  // an empty one.
  head.resize(std::fread(head.data(), 1, head.size(), file));
  std::fclose(file);
  return head;
}

}  // namespace

LibraryHeader library_header_of(const std::string& head) {
  // The head needs 64 bytes to hold the four-byte offset field at 0x3C.
  if (head.size() < kPeOffsetField + 4 || head.compare(0, 2, "MZ") != 0) {
    return LibraryHeader::kNoWindowsLibrary;
  }
  // The next check compares signature with the size before it subtracts, so the subtraction cannot
  // wrap. An offset of 0xFFFFFFFF is larger than any head and fails the first test.
  std::size_t signature = little_endian(head, kPeOffsetField, 4);
  // "PE\0\0", then the machine as two bytes.
  if (signature > head.size() || head.size() - signature < 6 ||
      head.compare(signature, 4, std::string("PE\0\0", 4)) != 0) {
    return LibraryHeader::kNoWindowsLibrary;
  }
  switch (little_endian(head, signature + 4, 2)) {
    case kMachineX86:
      return LibraryHeader::k32Bit;
    case kMachineX64:
      return LibraryHeader::k64Bit;
    default:
      return LibraryHeader::kOtherMachine;
  }
}

std::string bad_format_reason(LibraryHeader header, bool program_64bit, ForeignApi api) {
  const std::string own = program_64bit ? "64" : "32";
  switch (header) {
    case LibraryHeader::kNoWindowsLibrary:
      return "error 193: the file is no Windows library";
    case LibraryHeader::kOtherMachine:
      return "error 193: a library for another processor";
    case LibraryHeader::k32Bit:
    case LibraryHeader::k64Bit:
      break;
  }
  // A header of the program's own bitness was refused all the same, so the file itself is at
  // fault, not its bitness.
  if ((header == LibraryHeader::k64Bit) == program_64bit) {
    return "error 193: no valid Windows library (a " + own +
           "-bit header, but the file is damaged or cut): copy it anew";
  }
  return "error 193: not a " + own + "-bit library; the library and Kestrovan differ in bitness: " +
         bitness_advice(program_64bit, api);
}

std::string bitness_advice(bool program_64bit, ForeignApi api) {
  // A 32-bit program gets the same advice whatever the library's API.
  if (!program_64bit) return "use the x64 archive";
  switch (api) {
    case ForeignApi::kNetWeaver:
      return "take the x64 build of SAP's NetWeaver RFC SDK";
    case ForeignApi::kClassic:
      return "use the x86 archive";
    case ForeignApi::kUnknown:
      break;
  }
  return "use the x86 archive, or the library's 64-bit build";
}

LibraryHeader library_header_of_file(const std::string& path) {
  return library_header_of(file_head(path));
}

unsigned library_bits_of(const std::string& head) {
  // "\x7F" "ELF", then the class: 1 for 32-bit, 2 for 64-bit images.
  if (head.size() > kElfClassField && head.compare(0, 4,
                                                   "\x7F"
                                                   "ELF") == 0) {
    const auto elf_class = static_cast<unsigned char>(head[kElfClassField]);
    return elf_class == 1 ? 32 : elf_class == 2 ? 64 : 0;
  }
  switch (library_header_of(head)) {
    case LibraryHeader::k32Bit:
      return 32;
    case LibraryHeader::k64Bit:
      return 64;
    default:
      return 0;
  }
}

unsigned library_bits_of_file(const std::string& path) { return library_bits_of(file_head(path)); }

}  // namespace kestrovan::platform
