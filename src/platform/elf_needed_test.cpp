/*
 * Tests read_elf_needed on images built by ElfImageBuilder in both classes and both byte orders,
 * then on images that Put edits in place: rewritten dynamic entries, program header fields and
 * segment sizes, cut prefixes, bad names, and a dynamic segment longer than kDynamicEntryLimit.
 * Each case checks which names come back, in what order and how often, and whether complete
 * reports that something was lost.
 */
#include "platform/elf_needed.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/elf_image_builder.h"

namespace kestrovan::platform {
namespace {

using testing_support::ElfImageBuilder;
using testing_support::ElfImageShape;
using Names = std::vector<std::string>;

// Four distinct names, so a test can tell from the count alone whether any was dropped.
const Names kSapNeeds{"libsapucum.so", "libdl.so.2", "libstdc++.so.6", "libc.so.6"};

TEST(ElfNeeded, ReadsEachClassAndByteOrder) {
  for (bool sixty_four : {true, false}) {
    for (bool big_endian : {false, true}) {
      ElfNeeded needed =
          read_elf_needed(ElfImageBuilder::build({sixty_four, big_endian, kSapNeeds}));
      EXPECT_EQ(needed.bits, sixty_four ? 64u : 32u);
      // The flags are streamed so that a failure shows which of the four class and byte-order
      // combinations broke.
      EXPECT_EQ(needed.needed, kSapNeeds) << sixty_four << big_endian;
      EXPECT_TRUE(needed.complete);
    }
  }
}

TEST(ElfNeeded, EachNameOnceAndNoneWithoutADynamicSegment) {
  // A name needed twice is kept only at its first place.
  ElfNeeded twice =
      read_elf_needed(ElfImageBuilder::build({true, false, {"a.so", "b.so", "a.so"}}));
  EXPECT_EQ(twice.needed, (Names{"a.so", "b.so"}));

  std::string image = ElfImageBuilder::build({true, false, {"a.so"}});
  // Retypes the second 56-byte program header, where the builder puts the dynamic segment, so that
  // no segment has type 2 and the reader stops before the dynamic entries.
  ElfImageBuilder::Put{image, true, false}.field(64 + 56, 4, 4);  // a note, no dynamic segment
  ElfNeeded none = read_elf_needed(image);
  EXPECT_EQ(none.bits, 64u);
  EXPECT_TRUE(none.needed.empty());
  EXPECT_TRUE(none.complete);
}

TEST(ElfNeeded, NoElfImage) {
  // Neither empty, nor the magic alone without a class byte, nor a different magic, nor class 3,
  // nor byte order 3 is an ELF image, so bits stays 0.
  for (std::string text : {std::string(),
                           std::string("\x7F"
                                       "ELF"),
                           std::string("MZ\x90"),
                           "\x7F"
                           "ELF\x03\x01" +
                               std::string(64, '\0'),
                           "\x7F"
                           "ELF\x02\x03" +
                               std::string(64, '\0')}) {
    ElfNeeded needed = read_elf_needed(text);
    EXPECT_EQ(needed.bits, 0u);
    EXPECT_TRUE(needed.needed.empty());
  }
}

// Cut anywhere, an image gives some of its names and says it is not whole
// when it lacks one; never a name it does not hold.
TEST(ElfNeeded, ACutImageGivesFewerNamesNeverOthers) {
  for (bool sixty_four : {true, false}) {
    for (bool big_endian : {false, true}) {
      const std::string whole = ElfImageBuilder::build({sixty_four, big_endian, kSapNeeds});
      // Every prefix, from no bytes up to all but the last byte.
      for (std::size_t size = 0; size < whole.size(); ++size) {
        ElfNeeded needed = read_elf_needed(std::string_view(whole).substr(0, size));
        for (const std::string& name : needed.needed) {
          EXPECT_NE(std::find(kSapNeeds.begin(), kSapNeeds.end(), name), kSapNeeds.end())
              << "cut at " << size;
        }
        // A result that is no ELF image reports complete with no names, so the check applies only
        // once the header was read.
        if (needed.bits != 0 && needed.needed.size() < kSapNeeds.size()) {
          EXPECT_FALSE(needed.complete) << "cut at " << size;
        }
      }
    }
  }
}

TEST(ElfNeeded, DamagedImages) {
  // In a 64-bit image each dynamic entry is 16 bytes: the builder's entries are the two needed
  // names, then the string table (dynamic + 32), its size (dynamic + 48) and the end.
  const std::uint64_t dynamic = ElfImageBuilder::dynamic_at(true);
  auto damaged = [&](auto change) {
    std::string image = ElfImageBuilder::build({true, false, {"a.so", "b.so"}});
    ElfImageBuilder::Put put{image, true, false};
    change(put);
    return read_elf_needed(image);
  };
  struct Case {
    const char* what;
    ElfNeeded needed;
    Names names;
  };
  // Edits: b.so's name offset sent past the table or near 2^64; the table moved to an unloaded
  // address; the table size cut to 8 bytes; the program header offset (byte 32) or entry size
  // (byte 54) made bad; the dynamic segment cut to four entries, losing its end.
  const Case cases[] = {
      {"a name beyond the string table's size",
       damaged([&](auto& put) { put.entry(dynamic + 16, 1, 1000); }),
       {"a.so"}},
      {"a name offset wrapping round",
       damaged([&](auto& put) { put.entry(dynamic + 16, 1, ~0ull - 2); }),
       {"a.so"}},
      {"a string table at an address no segment loads",
       damaged([&](auto& put) { put.entry(dynamic + 32, 5, 0x90000000); }),
       {}},
      {"a string table size that cuts the last name",
       damaged([&](auto& put) { put.entry(dynamic + 48, 10, 8); }),
       {"a.so"}},
      {"program headers beyond the file", damaged([&](auto& put) { put.word(32, ~0ull - 8); }), {}},
      {"program headers too small for their fields",
       damaged([&](auto& put) { put.field(54, 2, 8); }),
       {}},
      {"a dynamic segment without its end",
       damaged([&](auto& put) { put.segment(64 + 56, 2, dynamic, 16 * 4); }),
       {"a.so", "b.so"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.needed.needed, c.names) << c.what;
    EXPECT_FALSE(c.needed.complete) << c.what;
  }
  // A dynamic segment said to run past the file's end is read up to its end.
  ElfNeeded past = damaged([&](auto& put) { put.segment(64 + 56, 2, dynamic, ~0ull / 2); });
  EXPECT_EQ(past.needed, (Names{"a.so", "b.so"}));
  EXPECT_TRUE(past.complete);

  // A name with a control character, or without its end in the table.
  std::string image = ElfImageBuilder::build({false, true, {"lib\x01.so", "b.so"}});
  ElfNeeded control = read_elf_needed(image);
  EXPECT_EQ(control.needed, Names{"b.so"});
  EXPECT_FALSE(control.complete);
  std::string long_name(kNeededNameLimit + 1, 'a');
  // 256 characters, one over the limit.
  ElfNeeded too_long = read_elf_needed(ElfImageBuilder::build({true, false, {long_name, "b.so"}}));
  EXPECT_EQ(too_long.needed, Names{"b.so"});
  long_name.pop_back();
  // Exactly kNeededNameLimit characters is still taken.
  ElfNeeded longest = read_elf_needed(ElfImageBuilder::build({true, false, {long_name}}));
  EXPECT_EQ(longest.needed, Names{long_name});
}

TEST(ElfNeeded, EndlessDynamicSegmentStopsAtItsLimit) {
  // A dynamic segment of more entries than the limit, all needing one name.
  std::string image = ElfImageBuilder::build({true, false, {"a.so"}});
  const std::uint64_t dynamic = ElfImageBuilder::dynamic_at(true);
  const std::string needed = image.substr(dynamic, 16);
  const std::string table_entries = image.substr(dynamic + 16, 32);
  // The new entries start with the string table and size entries, followed by 4106 copies of the
  // needed entry and no end entry.
  std::string entries = table_entries;
  for (std::size_t i = 0; i < kDynamicEntryLimit + 10; ++i) entries += needed;
  // The strings that followed the original four entries.
  std::string strings = image.substr(dynamic + 64);
  image = image.substr(0, dynamic) + entries + strings;
  ElfImageBuilder::Put put{image, true, false};
  // The first entry is retagged as the string table and pointed at the strings' new place,
  // counting from the builder's load address.
  put.entry(dynamic, 5, ElfImageBuilder::kLoadAddress + dynamic + entries.size());
  // The loadable segment is widened to the lengthened image, and the dynamic segment is sized to
  // the new entries.
  put.segment(64, 1, 0, image.size());
  put.segment(64 + 56, 2, dynamic, entries.size());
  ElfNeeded result = read_elf_needed(image);
  // 4096 entries are read, all naming a.so, which is kept once; no end is found within the limit,
  // so the result is incomplete.
  EXPECT_EQ(result.needed, Names{"a.so"});
  EXPECT_FALSE(result.complete);
}

}  // namespace
}  // namespace kestrovan::platform
