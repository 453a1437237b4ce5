/*
 * Tests read_pe_exports and exports_function on images made by PeImageBuilder, covering both
 * bitnesses, images without exports or not a library at all, images cut at every length, an
 * oversized name count and an overlong name.
 */
#include "platform/pe_exports.h"

#include <gtest/gtest.h>

#include "support/pe_image_builder.h"

namespace kestrovan::platform {
namespace {

using testing_support::PeImageBuilder;
using testing_support::PeImageShape;
using Names = std::vector<std::string>;

// Every test image imports KERNEL32.dll and exports only the given names.
PeImageShape library(bool sixty_four, Names exported) {
  PeImageShape shape;
  shape.sixty_four = sixty_four;
  shape.imported = {"KERNEL32.dll"};
  shape.exported = std::move(exported);
  return shape;
}

TEST(PeExports, TellsTheApiOfALibraryOfEitherBitness) {
  for (bool sixty_four : {true, false}) {
    PeExports netweaver = read_pe_exports(
        PeImageBuilder::build(library(sixty_four, {"RfcGetVersion", "RfcOpenConnection"})));
    EXPECT_EQ(netweaver.header, sixty_four ? LibraryHeader::k64Bit : LibraryHeader::k32Bit);
    EXPECT_EQ(netweaver.names, (Names{"RfcGetVersion", "RfcOpenConnection"}));
    EXPECT_TRUE(netweaver.complete);
    EXPECT_TRUE(exports_function(netweaver, "RfcOpenConnection"));
    EXPECT_FALSE(exports_function(netweaver, "RfcOpen"));
    // The comparison is exact, so a name in other letter case is not found.
    EXPECT_FALSE(exports_function(netweaver, "rfcopenconnection"));
  }
  PeExports none = read_pe_exports(PeImageBuilder::build(library(true, {})));
  EXPECT_TRUE(none.names.empty() && none.complete);
  // Plain text is not taken for a library, so no names are read from it.
  EXPECT_TRUE(read_pe_exports("not a library").names.empty());
}

// The image is cut at each length from 0 up to one byte short of whole. A cut image may lose
// names, but it must never yield a name it was not built with, and a recognized image with fewer
// names must report itself incomplete.
TEST(PeExports, DamagedOrCutImagesGiveFewerNames) {
  const Names all{"RfcOpen", "_RfcOpen@4", "RfcClose"};
  const std::string whole = PeImageBuilder::build(library(true, all));
  for (std::size_t size = 0; size < whole.size(); ++size) {
    PeExports exports = read_pe_exports(std::string_view(whole).substr(0, size));
    for (const std::string& name : exports.names) {
      EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << "cut at " << size;
    }
    if (exports.header != LibraryHeader::kNoWindowsLibrary && exports.names.size() < all.size()) {
      EXPECT_FALSE(exports.complete) << "cut at " << size;
    }
  }
  // A name count far beyond the table: the names there, then the limit.
  std::string many = whole;
  const std::uint32_t exports_at = PeImageBuilder::kSectionAt + 20 * 2 + 32 + 16;
  // Offset 24 of the export directory is its name-count field; 0xFFFFFFFF there is capped to
  // kExportNameCountLimit.
  PeImageBuilder::put(many, exports_at + 24, 4, 0xFFFFFFFF);
  PeExports counted = read_pe_exports(many);
  // The three real names come first; later entries read whatever follows the table until a read
  // fails.
  EXPECT_EQ(Names(counted.names.begin(), counted.names.begin() + 3), all);
  EXPECT_FALSE(counted.complete);
  // A name longer than the limit is left out.
  PeExports long_name = read_pe_exports(
      PeImageBuilder::build(library(true, {std::string(kExportNameLimit + 1, 'a'), "RfcOpen"})));
  // The overlong name is skipped, not treated as the end: the next name is still kept.
  EXPECT_EQ(long_name.names, Names{"RfcOpen"});
  EXPECT_FALSE(long_name.complete);
}

}  // namespace
}  // namespace kestrovan::platform
