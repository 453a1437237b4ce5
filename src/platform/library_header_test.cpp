/*
 * Tests the header reading on heads that image() builds, on files read up to the limit, and the
 * wording of the error 193 reasons. image() places the signature at a chosen offset, so cases can
 * cut the head just before or within the fields the reader needs.
 */
#include "platform/library_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/test_directory.h"

namespace kestrovan::platform {
namespace {

// A PE image's first bytes: the DOS stub's "MZ", the offset of the PE
// signature at 0x3C, the signature and the machine.
std::string image(std::uint32_t signature_at, std::uint16_t machine,
                  const std::string& signature = std::string("PE\0\0", 4)) {
  // signature_at must be at least 0x40 so that the offset field at 0x3C fits; image(0x40, …) puts
  // the signature right after that field.
  std::string head(signature_at, '\0');
  head.replace(0, 2, "MZ");
  // The offset is written low byte first, as the reader reads it.
  for (int i = 0; i < 4; ++i) head[0x3C + i] = static_cast<char>(signature_at >> (8 * i));
  head += signature;
  head += static_cast<char>(machine & 0xFF);
  head += static_cast<char>(machine >> 8);
  // The trailing zero bytes mean a head ends within the machine field only when a case cuts it
  // there.
  head += std::string(16, '\0');
  return head;
}

TEST(LibraryHeader, BitsOfWindowsAndLinuxImages) {
  EXPECT_EQ(library_bits_of(image(0x80, 0x014C)), 32u);
  EXPECT_EQ(library_bits_of(image(0x80, 0x8664)), 64u);
  EXPECT_EQ(library_bits_of(image(0x80, 0xAA64)), 0u);
  EXPECT_EQ(library_bits_of(std::string("\x7F"
                                        "ELF\x01\x01\x01",
                                        7)),
            32u);
  EXPECT_EQ(library_bits_of(std::string("\x7F"
                                        "ELF\x02\x01\x01",
                                        7)),
            64u);
  // Four bytes hold the magic but not the class at index 4. The size test fails, and with no "MZ"
  // either the result is 0.
  EXPECT_EQ(library_bits_of(std::string("\x7F"
                                        "ELF",
                                        4)),
            0u);  // cut before its class
  EXPECT_EQ(library_bits_of("not a library\n"), 0u);
}

TEST(LibraryHeader, TellsBitnessFromTheMachine) {
  struct Case {
    const char* what;
    std::string head;
    LibraryHeader expected;
  };
  // The cut cases trace the size checks. At 0x80 + 5 bytes, only five bytes follow the signature's
  // start, one short of signature and machine. At 0x3E bytes, the offset field, which ends at
  // 0x40, is incomplete.
  const Case cases[] = {
      {"x86", image(0x80, 0x014C), LibraryHeader::k32Bit},
      {"x64", image(0x80, 0x8664), LibraryHeader::k64Bit},
      {"ARM64", image(0x80, 0xAA64), LibraryHeader::kOtherMachine},
      {"signature right after its offset field", image(0x40, 0x8664), LibraryHeader::k64Bit},
      {"a text file", "not a library\n", LibraryHeader::kNoWindowsLibrary},
      {"empty", "", LibraryHeader::kNoWindowsLibrary},
      {"an ELF library",
       "\x7F"
       "ELF" +
           std::string(60, '\2'),
       LibraryHeader::kNoWindowsLibrary},
      {"a DOS program without PE signature", image(0x80, 0x014C, "NE\0\0"),
       LibraryHeader::kNoWindowsLibrary},
      {"cut within the machine", image(0x80, 0x8664).substr(0, 0x80 + 5),
       LibraryHeader::kNoWindowsLibrary},
      {"cut before the offset field", image(0x80, 0x8664).substr(0, 0x3E),
       LibraryHeader::kNoWindowsLibrary},
  };
  for (const Case& c : cases) EXPECT_EQ(library_header_of(c.head), c.expected) << c.what;

  // A signature offset far beyond the bytes read, or wrapping round.
  std::string far = image(0x80, 0x8664);
  // An offset of 0xFFFFFFFF lies beyond the head's size, so the check fails before any
  // subtraction.
  far[0x3C] = far[0x3D] = far[0x3E] = far[0x3F] = '\xFF';
  EXPECT_EQ(library_header_of(far), LibraryHeader::kNoWindowsLibrary);
}

// In a folder of its own, so that two test runs never write one file.
using LibraryHeaderFile = testing_support::TestDirectory;

TEST_F(LibraryHeaderFile, ReadsTheFileUpToItsLimit) {
  std::filesystem::path path = "kestrovan-header.dll";
  // Each call rewrites the same file and reads it back through library_header_of_file.
  auto header_of = [&](const std::string& content) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
    return library_header_of_file(path.string());
  };
  EXPECT_EQ(header_of(image(0x100, 0x014C)), LibraryHeader::k32Bit);
  // The signature must lie within the bytes read.
  EXPECT_EQ(header_of(image(kLibraryHeaderReadLimit - 6, 0x8664)), LibraryHeader::k64Bit);
  // With the signature at the read limit, 4096 bytes are read and none of the signature is among
  // them. At the limit less 6, the four signature bytes and the two machine bytes end exactly at
  // the 4096th byte.
  EXPECT_EQ(header_of(image(kLibraryHeaderReadLimit, 0x8664)), LibraryHeader::kNoWindowsLibrary);
  std::filesystem::remove(path);
  // The file is gone, so the read fails and the empty head reads as no library.
  EXPECT_EQ(library_header_of_file(path.string()), LibraryHeader::kNoWindowsLibrary);
}

}  // namespace
}  // namespace kestrovan::platform

namespace kestrovan::platform {
namespace {

// A header of the program's own bitness means a damaged copy; the other
// bitness gets the advice that fits the library's API.
TEST(BadFormatReason, DamagedCopyOrAdviceByBitnessAndApi) {
  struct Row {
    LibraryHeader header;
    bool program_64bit;
    std::string reason;
    // Rows without an api use kUnknown, which only changes the text for a 32-bit library in a
    // 64-bit program.
    ForeignApi api = ForeignApi::kUnknown;
  };
  const Row rows[] = {
      {LibraryHeader::k64Bit, true,
       "error 193: no valid Windows library (a 64-bit header, but the file is damaged or cut): "
       "copy it anew"},
      {LibraryHeader::k32Bit, false,
       "error 193: no valid Windows library (a 32-bit header, but the file is damaged or cut): "
       "copy it anew"},
      {LibraryHeader::k32Bit, true,
       "error 193: not a 64-bit library; the library and Kestrovan differ in bitness: take the "
       "x64 build of SAP's NetWeaver RFC SDK",
       ForeignApi::kNetWeaver},
      {LibraryHeader::k32Bit, true,
       "error 193: not a 64-bit library; the library and Kestrovan differ in bitness: use the "
       "x86 archive",
       ForeignApi::kClassic},
      {LibraryHeader::k32Bit, true,
       "error 193: not a 64-bit library; the library and Kestrovan differ in bitness: use the "
       "x86 archive, or the library's 64-bit build"},
      {LibraryHeader::k64Bit, false,
       "error 193: not a 32-bit library; the library and Kestrovan differ in bitness: use the "
       "x64 archive",
       ForeignApi::kNetWeaver},
      {LibraryHeader::k64Bit, false,
       "error 193: not a 32-bit library; the library and Kestrovan differ in bitness: use the "
       "x64 archive"},
      {LibraryHeader::kNoWindowsLibrary, true, "error 193: the file is no Windows library"},
      {LibraryHeader::kOtherMachine, false, "error 193: a library for another processor"},
  };
  for (const Row& row : rows) {
    // The expected reason also tags a failure, since rows carry no name of their own.
    EXPECT_EQ(bad_format_reason(row.header, row.program_64bit, row.api), row.reason) << row.reason;
  }
}

}  // namespace
}  // namespace kestrovan::platform
