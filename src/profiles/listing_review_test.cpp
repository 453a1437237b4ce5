/*
 * Feeds listings through listing_line_notes from temporary files and compares the notes word for
 * word. An oversized file gives none. For each kind of file, lines with a wrong marker, a sensor
 * name not alone, names before column 21, or nothing from column 21 on are named. Taken lines,
 * other sensors' lines, entries and unmarked lines are not named.
 */
#include "profiles/listing_review.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "profiles/global_listing.h"

namespace kestrovan {
namespace {

// The file is rewound but left open; listing_line_notes reads it from the start and closes it.
std::vector<std::string> notes_of(const std::string& content, bool index,
                                  const std::string& sensor = "") {
  std::FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  return listing_line_notes(file, index, sensor);
}

// A listing beyond its limit has no notes: the run's Error 1027 says it.
TEST(ListingLineNotes, NoneForAFileBeyondTheLimit) {
  std::FILE* file = std::tmpfile();
  const std::string line = "# GSNG: listed 2026 QAS.P00#\n";
  std::fwrite(line.data(), 1, line.size(), file);
  // ftruncate grows the file with zero bytes to one byte past the limit, so no large content is
  // written.
  ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(kListingFileLimit + 1)), 0);
  std::rewind(file);
  EXPECT_TRUE(listing_line_notes(file, true, "").empty());
}

TEST(ListingLineNotes, ProfileIndex) {
  const std::string index =
      "# Gsng: listed 2026 PRD.P00#\n"  // taken
      "# GSNG: listed 2026 QAS.P00#\n"  // wrong letter case
      "#Gsng: listed 2026 DEV.P00#\n"   // no blank
      "# Gsng: PRD.P00#\n"              // names before column 21
      "# Gsng: listed\n"                // nothing from column 21 on
      "remark GSNG\n"
      "  # gsnx: anything\n";
  EXPECT_EQ(notes_of(index, true),
            (std::vector<std::string>{
                "line 2 \"# GSNG: listed 2026 QAS.P00#\" adds no system: not \"# Gsng: \" in "
                "columns 1 to 8, as the index needs",
                "line 3 \"#Gsng: listed 2026 DEV.P00#\" adds no system: not \"# Gsng: \" in "
                "columns 1 to 8, as the index needs",
                "line 4 \"# Gsng: PRD.P00#\" adds no system: a name ends before column 21, where "
                "the names start",
                "line 5 \"# Gsng: listed\" adds no system: no names from column 21 on",
                "line 7 \"  # gsnx: anything\" adds no system: not \"# Gsng: \" in columns 1 to "
                "8, as the index needs"}));
}

TEST(ListingLineNotes, GlobalListing) {
  const std::string listing =
      "# GSNG: PLANT1      PRD.P00#\n"                                  // taken
      "# gsng: plant1      QAS.P00#\n"                                  // taken: any case
      "# GSNG: OTHER       DEV.P00#\n"                                  // another sensor's
      "# GSNG: PLANT1 PRD.P00#\n"                                       // name not alone
      "#  GSNG: PLANT1     PRD.P00#\n"                                  // marker shifted
      "# GSNX: PLANT1     Item=Plant:North,Sensor=\"SAP Kestrovan\"\n"  // an entry
      "# GSNX: PLANT1     Item=X,Sensor=\"SAP Kestrovan\"\n";
  EXPECT_EQ(notes_of(listing, false, "PLANT1"),
            (std::vector<std::string>{
                "line 4 \"# GSNG: PLANT1 PRD.P00#\" adds no system: the sensor name is not alone "
                "in columns 9 to 18",
                "line 5 \"#  GSNG: PLANT1     PRD.P00#\" adds no system: not \"# GSNG: \" or "
                "\"# GSNX: \" in columns 1 to 8"}));
}

}  // namespace
}  // namespace kestrovan
