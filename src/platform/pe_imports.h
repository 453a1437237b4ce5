// The DLLs a Windows library (a PE image) names in its import directory,
// which Windows loads together with it, and in its delay-load import
// directory, which are loaded at their first call. Read from the file's
// bytes alone, never executed or mapped; every offset, count and name is
// checked against the bytes, so that a damaged, cut or crafted file gives
// fewer names, never a read past its end. Pure functions, safe from any
// thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/library_header.h"

namespace kestrovan::platform {

// The longest DLL name taken from an image; Windows' own limit for a path
// is 260 characters.
inline constexpr std::size_t kImportNameLimit = 255;

// How many descriptors of one import directory are read at most; a real
// library has a few dozen.
inline constexpr std::size_t kImportDescriptorLimit = 4096;

struct PeImports {
  // The image's kind and bitness, from its first kLibraryHeaderReadLimit
  // bytes (library_header.h). Names are read for k32Bit and k64Bit alone.
  LibraryHeader header = LibraryHeader::kNoWindowsLibrary;
  // The DLLs of the import directory, in the order of its descriptors, each
  // once (letter case aside: the first spelling stays).
  std::vector<std::string> imported;
  // The DLLs of the delay-load directory not among `imported`, the same way.
  std::vector<std::string> delay_loaded;
  // False when a directory, descriptor or name lay outside the bytes, a
  // directory had no end within kImportDescriptorLimit descriptors, or a
  // name was no plain file name (empty, longer than kImportNameLimit, a
  // byte that is no printable ASCII character, or a '\', '/' or ':'):
  // such names are left out, so the lists may lack DLLs the image needs.
  bool complete = true;
};

// The imports of the image whose bytes (all of them, or its first part)
// are `image`.
PeImports read_pe_imports(std::string_view image);

// Whether two DLL names are the same to Windows: equal but for the letter
// case of ASCII letters.
bool same_dll_name(std::string_view a, std::string_view b);

}  // namespace kestrovan::platform
