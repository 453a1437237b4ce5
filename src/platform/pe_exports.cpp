/*
 * Reads the names a PE image exports by name. The leading bytes are first classified with
 * library_header_of, and only k32Bit or k64Bit images go on to PeLayout, which parses the headers
 * and maps relative virtual addresses to file offsets through ImageBytes, whose reads fail rather
 * than pass the end of the bytes. The export directory gives a name count and a table of one
 * 4-byte address per name; each address is mapped and read as a name. Most failures clear
 * `complete` and keep going, so the caller gets every name that could be read.
 */
#include "platform/pe_exports.h"

#include <algorithm>
#include <cstdint>

#include "platform/image_bytes.h"
#include "platform/pe_layout.h"

namespace kestrovan::platform {

namespace {

// Fields of the export directory (Microsoft's "PE Format" documentation).
constexpr std::uint64_t kNameCountField = 24;
constexpr std::uint64_t kNameTableField = 32;

}  // namespace

PeExports read_pe_exports(std::string_view image) {
  PeExports exports;
  exports.header = library_header_of(
      std::string(image.substr(0, std::min(image.size(), kLibraryHeaderReadLimit))));
  if (exports.header != LibraryHeader::k32Bit && exports.header != LibraryHeader::k64Bit) {
    return exports;
  }
  const ImageBytes bytes(image);
  PeLayout layout(bytes);
  bool sixty_four = false;
  std::uint64_t rva = 0;
  if (!layout.read(sixty_four)) {
    exports.complete = false;
    return exports;
  }
  // A missing or zero export entry is a whole result: the image exports nothing, and `complete`
  // stays true.
  if (!layout.directory(kPeExportDirectory, rva)) return exports;  // exports nothing
  std::uint64_t directory = 0, count = 0, table = 0, table_offset = 0;
  if (!layout.offset_of(rva, directory) || !bytes.little(directory + kNameCountField, 4, count) ||
      !bytes.little(directory + kNameTableField, 4, table)) {
    exports.complete = false;
    return exports;
  }
  // For example, a count of 0xFFFFFFFF is cut to 65536; the loop below then ends at the first
  // table entry past the bytes.
  if (count > kExportNameCountLimit) {
    count = kExportNameCountLimit;
    exports.complete = false;
  }
  // With a count of 0 the table address is never mapped, so an image without names may leave it 0.
  if (count > 0 && !layout.offset_of(table, table_offset)) {
    exports.complete = false;
    return exports;
  }
  // The name table lies in one piece in the file, as linkers write it.
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t name_rva = 0, offset = 0;
    std::string name;
    // The entries lie one after another, so once one lies past the bytes every later one does too;
    // the loop stops here.
    if (!bytes.little(table_offset + 4 * i, 4, name_rva)) {
      exports.complete = false;
      break;
    }
    // A bad name drops only itself; the entries after it are still read.
    if (!layout.offset_of(name_rva, offset) || !bytes.name(offset, kExportNameLimit, {}, name)) {
      exports.complete = false;
      continue;
    }
    exports.names.push_back(std::move(name));
  }
  return exports;
}

// A linear scan with a byte-wise comparison, so letter case counts.
bool exports_function(const PeExports& exports, std::string_view function) {
  return std::find(exports.names.begin(), exports.names.end(), function) != exports.names.end();
}

}  // namespace kestrovan::platform
