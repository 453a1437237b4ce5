// The function names a Windows library (a PE image) exports by name, from
// its export directory. They tell which RFC API a library offers (RfcOpen:
// the classic one, RfcOpenConnection: the NetWeaver one) also when it
// cannot be loaded, such as a library of the other bitness. Read from the
// file's bytes alone; every offset, count and name is checked against the
// bytes, so that a damaged, cut or crafted file gives fewer names, never a
// read past its end. Pure functions, safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/library_header.h"

namespace kestrovan::platform {

// The longest exported name taken; longer ones (C++ names) are left out.
inline constexpr std::size_t kExportNameLimit = 1024;

// How many exported names are read at most; SAP's libraries export a few
// hundred.
inline constexpr std::size_t kExportNameCountLimit = 65536;

struct PeExports {
  // The image's kind and bitness (library_header.h); names are read for
  // k32Bit and k64Bit alone.
  LibraryHeader header = LibraryHeader::kNoWindowsLibrary;
  // The names in the order of the export directory's name table.
  std::vector<std::string> names;
  // False when the directory, its name table or a name lay outside the
  // bytes, a name was empty, longer than kExportNameLimit or held a byte
  // that is no printable ASCII character, or there were more than
  // kExportNameCountLimit names: such names are left out.
  bool complete = true;
};

// The exports of the image whose bytes (all of them, or its first part)
// are `image`.
PeExports read_pe_exports(std::string_view image);

// Whether `exports` holds the name `function` (exactly, letter case
// included).
bool exports_function(const PeExports& exports, std::string_view function);

}  // namespace kestrovan::platform
