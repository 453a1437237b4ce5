// The layout of a Windows library image (PE) as far as its readers
// (pe_imports.h, pe_exports.h) need it: the kind of its optional header,
// its data directories, its sections, and where in the file a relative
// virtual address lies. Read from the file's bytes through ImageBytes, so
// that every read is bounds-checked. One object per image and reader; no
// shared state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image_bytes.h"

namespace kestrovan::platform {

// The most sections an image is read with; a linker writes a dozen.
// Windows' own limit was 96 for a long time.
inline constexpr std::size_t kPeSectionLimit = 1024;

// Indexes of the data directories.
inline constexpr unsigned kPeExportDirectory = 0;
inline constexpr unsigned kPeImportDirectory = 1;
inline constexpr unsigned kPeDelayImportDirectory = 13;

class PeLayout {
 public:
  // `bytes` must outlive the layout.
  explicit PeLayout(const ImageBytes& bytes) : bytes_(bytes) {}

  // Reads the headers: true, with `sixty_four` telling PE32+ from PE32,
  // when they fit within the bytes, the optional header is PE32 or PE32+
  // and there are at most kPeSectionLimit sections.
  bool read(bool& sixty_four);

  // The relative virtual address of the data directory `index`; false when
  // the image has no such entry within its optional header, or it is 0.
  bool directory(unsigned index, std::uint64_t& address) const;

  // The file offset of the relative virtual address `rva`: within the
  // headers, or within a section's bytes in the file. False when the
  // address lies in no byte of the file.
  bool offset_of(std::uint64_t rva, std::uint64_t& offset) const;

  std::uint64_t image_base() const { return image_base_; }

 private:
  struct Section {
    std::uint64_t address, virtual_size, raw_size, raw_offset;
  };

  const ImageBytes& bytes_;
  std::uint64_t optional_ = 0, optional_end_ = 0, directories_ = 0;
  std::uint64_t image_base_ = 0, directory_count_ = 0, headers_size_ = 0;
  std::vector<Section> sections_;
};

}  // namespace kestrovan::platform
