#include "platform/pe_imports.h"

#include <algorithm>
#include <cstdint>

#include "common/text.h"
#include "platform/image_bytes.h"
#include "platform/pe_layout.h"

namespace kestrovan::platform {

namespace {

// Sizes of the PE format (Microsoft's "PE Format" documentation).
constexpr std::uint64_t kImportDescriptorSize = 20;    // IMAGE_IMPORT_DESCRIPTOR
constexpr std::uint64_t kDelayDescriptorSize = 32;     // IMAGE_DELAYLOAD_DESCRIPTOR
constexpr std::uint64_t kDelayAttributesRvaBased = 1;  // else the name is a virtual address
// A name that could stand for a file elsewhere is no DLL name.
constexpr std::string_view kNotInDllNames = "\\/:";

bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& known) { return same_dll_name(known, name); });
}

// Adds the DLL name at the relative virtual address `rva` to `names`;
// false when there is no plain file name there.
bool add_name(const ImageBytes& bytes, const PeLayout& layout, std::uint64_t rva,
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
bool each_descriptor(const PeLayout& layout, const ImageBytes& bytes, std::uint64_t rva,
                     std::uint64_t size, One one) {
  for (std::size_t i = 0; i < kImportDescriptorLimit; ++i) {
    std::uint64_t offset = 0;
    if (!layout.offset_of(rva + i * size, offset) || !bytes.holds(offset, size)) return false;
    if (!one(offset)) return true;
  }
  return false;
}

}  // namespace

bool same_dll_name(std::string_view a, std::string_view b) { return equals_ignoring_case(a, b); }

PeImports read_pe_imports(std::string_view image) {
  PeImports imports;
  imports.header = library_header_of(
      std::string(image.substr(0, std::min(image.size(), kLibraryHeaderReadLimit))));
  if (imports.header != LibraryHeader::k32Bit && imports.header != LibraryHeader::k64Bit) {
    return imports;
  }
  const ImageBytes bytes(image);
  PeLayout layout(bytes);
  bool sixty_four = false;
  // The loader takes a PE32 image for x86 and a PE32+ one for x64 alone.
  if (!layout.read(sixty_four) || sixty_four != (imports.header == LibraryHeader::k64Bit)) {
    imports.complete = false;
    return imports;
  }
  bool names_whole = true;
  std::uint64_t rva = 0;
  if (layout.directory(kPeImportDirectory, rva)) {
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
  if (layout.directory(kPeDelayImportDirectory, rva)) {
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
