/*
 * Tests read_pe_imports and same_dll_name on images built from a PeImageShape, whose fields here
 * are, in order, the bitness, the imported DLLs, the delay-loaded DLLs and, when set, old
 * delay-load descriptors that hold virtual addresses. The cases cover both directories, merging of
 * names that differ only in letter case, names that are not plain file names, images cut at every
 * length, headers and directories altered byte by byte through PeImageBuilder::put, and a
 * directory that never ends within kImportDescriptorLimit.
 */
#include "platform/pe_imports.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/pe_image_builder.h"

namespace kestrovan::platform {
namespace {

using testing_support::PeImageBuilder;
using testing_support::PeImageShape;
using Names = std::vector<std::string>;

// The third case goes through the branch that subtracts the image base from a 32-bit delay
// descriptor's name.
TEST(PeImports, ReadsBothDirectoriesOfEitherBitness) {
  struct Case {
    const char* what;
    PeImageShape shape;
    LibraryHeader header;
  };
  const Case cases[] = {
      {"x64", {true, {"libsapucum.dll", "KERNEL32.dll"}, {"icuuc50.dll"}}, LibraryHeader::k64Bit},
      {"x86", {false, {"libsapucum.dll", "KERNEL32.dll"}, {"icuuc50.dll"}}, LibraryHeader::k32Bit},
      {"x86, old delay-load descriptors holding virtual addresses",
       {false, {"libsapucum.dll", "KERNEL32.dll"}, {"icuuc50.dll"}, true},
       LibraryHeader::k32Bit},
  };
  for (const Case& c : cases) {
    PeImports imports = read_pe_imports(PeImageBuilder::build(c.shape));
    EXPECT_EQ(imports.header, c.header) << c.what;
    EXPECT_EQ(imports.imported, c.shape.imported) << c.what;
    EXPECT_EQ(imports.delay_loaded, c.shape.delay_loaded) << c.what;
    EXPECT_TRUE(imports.complete) << c.what;
  }
}

// The first spelling stays. A delay-loaded name already among the imports ("LIBSAPUCUM.DLL") is
// dropped, and so is a repeat within the delay list ("X.dll").
TEST(PeImports, EachDllOnceWhateverItsLetterCase) {
  PeImports imports =
      read_pe_imports(PeImageBuilder::build({true,
                                             {"KERNEL32.dll", "libsapucum.dll", "kernel32.DLL"},
                                             {"LIBSAPUCUM.DLL", "x.dll", "X.dll"}}));
  EXPECT_EQ(imports.imported, (Names{"KERNEL32.dll", "libsapucum.dll"}));
  EXPECT_EQ(imports.delay_loaded, Names{"x.dll"});
  EXPECT_TRUE(imports.complete);
  EXPECT_TRUE(same_dll_name("MSVCR120.dll", "msvcr120.DLL"));
  EXPECT_FALSE(same_dll_name("msvcr120.dll", "msvcr12.dll"));
}

// An image without any import directory is whole, with both lists empty.
TEST(PeImports, NoImportsAndNoLibrary) {
  PeImports none = read_pe_imports(PeImageBuilder::build({true, {}, {}}));
  EXPECT_EQ(none.header, LibraryHeader::k64Bit);
  EXPECT_TRUE(none.imported.empty() && none.delay_loaded.empty() && none.complete);

  // The empty text, a bare "MZ", plain text and an ELF header are all classified as no Windows
  // library, so no directory is read.
  for (std::string text : {std::string(), std::string("MZ"), std::string("not a library\n"),
                           "\x7F"
                           "ELF" +
                               std::string(100, '\2')}) {
    PeImports imports = read_pe_imports(text);
    EXPECT_EQ(imports.header, LibraryHeader::kNoWindowsLibrary);
    EXPECT_TRUE(imports.imported.empty() && imports.delay_loaded.empty());
  }
}

TEST(PeImports, NamesThatAreNoPlainFileNamesAreLeftOut) {
  // The name is 251 'a's plus ".dll", 255 characters in all, exactly kImportNameLimit; one more
  // 'a' gives 256, which is refused.
  const std::string longest(kImportNameLimit - 4, 'a');
  struct Case {
    const char* what;
    std::string name;
    bool kept;
  };
  const Case cases[] = {
      {"the longest name", longest + ".dll", true},
      {"one character longer", longest + "a.dll", false},
      {"a folder", "..\\evil.dll", false},
      {"a slash", "sub/evil.dll", false},
      {"a drive", "C:evil.dll", false},
      {"a control character", "lib\tsapucum.dll", false},
      {"a byte beyond ASCII", "lib\xE9.dll", false},
  };
  for (const Case& c : cases) {
    // The same name is also delay-loaded. When it is kept it already stands among the imports, so
    // the delay list stays empty either way.
    PeImports imports = read_pe_imports(PeImageBuilder::build({true, {"a.dll", c.name}, {c.name}}));
    EXPECT_EQ(imports.imported, (c.kept ? Names{"a.dll", c.name} : Names{"a.dll"})) << c.what;
    EXPECT_EQ(imports.complete, c.kept) << c.what;
  }
  // An empty name ends nothing: the descriptors after it still count.
  PeImports imports = read_pe_imports(PeImageBuilder::build({true, {"", "b.dll"}, {}}));
  EXPECT_EQ(imports.imported, Names{"b.dll"});
  EXPECT_FALSE(imports.complete);
}

// Cut anywhere, an image gives some of its names and says it is not whole
// when it lacks one; never a name it does not hold.
TEST(PeImports, ACutImageGivesFewerNamesNeverOthers) {
  for (bool sixty_four : {true, false}) {
    PeImageShape shape{sixty_four, {"libsapucum.dll", "KERNEL32.dll"}, {"icuuc50.dll"}};
    const std::string whole = PeImageBuilder::build(shape);
    for (std::size_t size = 0; size < whole.size(); ++size) {
      PeImports imports = read_pe_imports(std::string_view(whole).substr(0, size));
      for (const std::string& name : imports.imported) {
        EXPECT_NE(std::find(shape.imported.begin(), shape.imported.end(), name),
                  shape.imported.end());
      }
      for (const std::string& name : imports.delay_loaded) {
        EXPECT_EQ(name, "icuuc50.dll");
      }
      // 3 is the two imported names plus the one delay-loaded name.
      if (imports.imported.size() + imports.delay_loaded.size() < 3 &&
          imports.header != LibraryHeader::kNoWindowsLibrary) {
        EXPECT_FALSE(imports.complete) << "cut at " << size;
      }
    }
  }
}

TEST(PeImports, DamagedHeadersAndDirectories) {
  const PeImageShape shape{true, {"a.dll"}, {"b.dll"}};
  const std::uint32_t directories = PeImageBuilder::directories_at(true);
  // Each change is applied to a freshly built image, so the cases do not affect one another.
  auto damaged = [&](auto change) {
    std::string image = PeImageBuilder::build(shape);
    change(image);
    return read_pe_imports(image);
  };
  using B = PeImageBuilder;

  // A PE32 optional header in an x64 image: the loader takes it for none.
  PeImports magic = damaged([](std::string& image) { B::put(image, B::optional_at(), 2, 0x10B); });
  EXPECT_TRUE(magic.imported.empty());
  EXPECT_FALSE(magic.complete);

  // Only two data directories: there is no delay-load directory.
  PeImports two = damaged([](std::string& image) { B::put(image, B::optional_at() + 108, 4, 2); });
  EXPECT_EQ(two.imported, Names{"a.dll"});
  EXPECT_TRUE(two.delay_loaded.empty());

  // A directory at an address no byte of the file stands for.
  PeImports nowhere =
      damaged([&](std::string& image) { B::put(image, directories + 8, 4, 0x900000); });
  EXPECT_TRUE(nowhere.imported.empty());
  EXPECT_EQ(nowhere.delay_loaded, Names{"b.dll"});
  EXPECT_FALSE(nowhere.complete);

  // A name's address far beyond the file, or wrapping round.
  PeImports far =
      damaged([](std::string& image) { B::put(image, B::kSectionAt + 12, 4, 0xFFFFFFF0); });
  EXPECT_TRUE(far.imported.empty());
  EXPECT_FALSE(far.complete);

  // A section whose bytes would lie beyond the file's end.
  PeImports section = damaged(
      [](std::string& image) { B::put(image, B::optional_at() + 0xF0 + 20, 4, 0xFFFFFE00); });
  EXPECT_TRUE(section.imported.empty() && section.delay_loaded.empty());
  EXPECT_FALSE(section.complete);

  // A section count that runs the section table past the file's end.
  PeImports sections = damaged([](std::string& image) { B::put(image, B::kPeAt + 6, 2, 0xFFFF); });
  EXPECT_TRUE(sections.imported.empty());
  EXPECT_FALSE(sections.complete);
}

// The section holds kImportDescriptorLimit + 10 copies of the first descriptor, and its table
// field stays nonzero, so no descriptor ends the directory.
TEST(PeImports, DescriptorsWithoutEndStopAtTheirLimit) {
  // Every descriptor names the same DLL; the image's end comes before any
  // end of the directory.
  PeImageShape shape{true, {"a.dll"}, {}};
  std::string image = PeImageBuilder::build(shape);
  std::string descriptor = image.substr(PeImageBuilder::kSectionAt, 20);
  std::string section;
  for (std::size_t i = 0; i < kImportDescriptorLimit + 10; ++i) section += descriptor;
  section += "a.dll";
  section += '\0';
  image.resize(PeImageBuilder::kSectionAt);
  // The name now lies after all descriptors, at the section's end.
  const std::uint32_t name = PeImageBuilder::kSectionAddress + section.size() - 6;
  // Offset 12 of each 20-byte descriptor is its name address; the last 6 bytes are the name
  // itself.
  for (std::size_t at = 12; at < section.size() - 6; at += 20) {
    PeImageBuilder::put(section, at, 4, name);
  }
  image += section;
  const std::uint32_t table = PeImageBuilder::optional_at() + 0xF0;
  // +8 is the first section's virtual size and +16 its raw size, both widened so the whole longer
  // section maps.
  PeImageBuilder::put(image, table + 8, 4, section.size());
  PeImageBuilder::put(image, table + 16, 4, section.size());
  PeImports imports = read_pe_imports(image);
  // Reading stops after kImportDescriptorLimit descriptors, which marks the result incomplete, and
  // the repeats merge into one name.
  EXPECT_EQ(imports.imported, Names{"a.dll"});
  EXPECT_FALSE(imports.complete);
}

}  // namespace
}  // namespace kestrovan::platform
