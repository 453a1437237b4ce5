// What the header of a Windows library file (a PE image) says about the
// programs that can load it. Windows refuses a file that is no library and a
// library of the other bitness with the same error (193); the header tells
// the two apart, so that the message says which one it is.
#pragma once

#include <cstddef>
#include <string>

namespace kestrovan::platform {

enum class LibraryHeader {
  kNoWindowsLibrary,  // no PE image: a text file, a Linux library, a cut file
  k32Bit,             // machine x86
  k64Bit,             // machine x64
  kOtherMachine,      // a PE image for another processor (ARM, Itanium)
};

// The bitness of this program, which a library it loads must share.
inline constexpr unsigned kProgramBits = sizeof(void*) == 8 ? 64 : 32;

// How many bytes of a file the header is looked for in; a PE header further
// in than this counts as no library.
inline constexpr std::size_t kLibraryHeaderReadLimit = 4096;

// The kind of the image whose first bytes are `head`.
LibraryHeader library_header_of(const std::string& head);

// The kind of the file `path`; kNoWindowsLibrary when it cannot be read.
LibraryHeader library_header_of_file(const std::string& path);

// The bitness of a library image whose first bytes are `head`, a Windows
// (PE) or a Linux (ELF) one: 32 or 64; 0 when it is neither or another
// processor's Windows image.
unsigned library_bits_of(const std::string& head);

// The same for the file `path`; 0 when it cannot be read.
unsigned library_bits_of_file(const std::string& path);

// Which RFC API a library of the other bitness offers, from its exports
// (platform/pe_exports.h): the advice for it differs.
enum class ForeignApi { kUnknown, kClassic, kNetWeaver };

// What to take when the sensor (64-bit or not) and a library of the other
// bitness that offers `api` differ:
//  - the 32-bit sensor, a 64-bit library: the x64 archive;
//  - the 64-bit sensor, a 32-bit NetWeaver library: the x64 build of SAP's
//    NetWeaver RFC SDK (whether SAP still offers a 32-bit one is
//    uncertain, so the x86 archive is no advice to give);
//  - the 64-bit sensor, a 32-bit classic library: the x86 archive (SAP's
//    classic library is 32-bit);
//  - the 64-bit sensor, another 32-bit library: either.
std::string bitness_advice(bool program_64bit, ForeignApi api);

// Why Windows refused (error 193) a file of kind `header` for a program that
// is 64-bit or not: a header of the program's own bitness means a damaged
// copy, not a difference in bitness, for which bitness_advice() says what
// to take.
std::string bad_format_reason(LibraryHeader header, bool program_64bit,
                              ForeignApi api = ForeignApi::kUnknown);

}  // namespace kestrovan::platform
