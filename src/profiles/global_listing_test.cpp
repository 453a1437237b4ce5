/*
 * Checks read_global_listing on both kinds of listing, written into a scratch directory. The
 * profile index Tallisan.Prf is read in item mode, and the global listing "SAP Tallisan.Gbl" is
 * read for one sensor. Each case writes the file and reads it into the fixture's single
 * GlobalListing. It then drains the profile names through has_more_profiles and take_profile_name
 * and compares the item and parameter text the read left behind. The cases cover which lines
 * count, names split across lines, the sensor entry's item and options, the error messages, and
 * size limits on lines, lists and the whole file.
 */
#include "profiles/global_listing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/run_options.h"
#include "support/test_directory.h"

namespace kestrovan {
namespace {

using testing_support::TestDirectory;

// TestDirectory's write lays out the files that the reads open by relative name. listing is shared
// by every read in one case, so each read's result is checked before the next read replaces it.
class Listing : public TestDirectory {
 protected:
  // Writes the index, then reads it in item mode with `item` as the item and "ITEM=<item> x" as
  // the sixth field, which the read keeps as parameter_text.
  Failure item_mode(const std::string& index, const std::string& item = "Plant") {
    write("Tallisan.Prf", index);
    return read_global_listing(
        {RunKind::kGlobalItemMode, "", "Tallisan.Prf", item, "ITEM=x", "ITEM=" + item + " x", ""},
        listing);
  }
  // `sensor_name`: the options' first word, upper-cased.
  Failure listing_mode(const std::string& gbl, const std::string& sensor_name) {
    // The item and the sixth field are left empty, so the sensor's GSNX entry must supply both.
    write("SAP Tallisan.Gbl", gbl);
    return read_global_listing(
        {RunKind::kGlobalListingMode, "", "SAP Tallisan.Gbl", "", sensor_name, "", sensor_name},
        listing);
  }
  // Item mode over the Tallisan.Prf laid out already.
  Failure item_mode_of_file() {
    // Reads without rewriting the file, so a file resized after writing is read as it stands.
    return read_global_listing({RunKind::kGlobalItemMode, "", "Tallisan.Prf", "Plant", "", "", ""},
                               listing);
  }
  // take_profile_name consumes the list, so a second call after the same read returns nothing.
  std::vector<std::string> names() {
    std::vector<std::string> all;
    while (has_more_profiles(listing)) all.push_back(take_profile_name(listing));
    return all;
  }

  GlobalListing listing;
};

// The allocation a GSNX entry must carry for the sensor to be taken. The cases below append it
// after the options.
const char kAllocated[] = ",Sensor=\"SAP Kestrovan\"";

// Only "# Gsng: " in exactly this letter case marks an index line, and names start at column 21
// after twelve filler characters. The lower-case line and the remark add nothing, the "\r" before
// "\n" stays out of C.P00, and "# Gsng: short" ends before column 21.
TEST_F(Listing, ItemModeTakesTheMarkedLines) {
  EXPECT_FALSE(
      item_mode("# Gsng: 123456789012A.P00#B.P00#\n# gsng: 123456789012X.P00#\n"
                "remark\n# Gsng: 123456789012C.P00#\r\n# Gsng: short\n"));
  EXPECT_EQ(names(), (std::vector<std::string>{"A.P00", "B.P00", "C.P00"}));
  EXPECT_EQ(listing.item, "Plant");
  EXPECT_EQ(listing.parameter_text, "ITEM=Plant x");  // item mode keeps the options
}

// Error 1024 is for an index that cannot be opened, since nothing is written yet. 1025 is for an
// index with no line carrying the exact marker, and 1026 is for an empty item.
TEST_F(Listing, ItemModeErrors) {
  EXPECT_EQ(
      read_global_listing({RunKind::kGlobalItemMode, "", "Tallisan.Prf", "P", "", "", ""}, listing)
          .value_or(""),
      "Error 1024: ProFile Tallisan.Prf is missing...");
  EXPECT_EQ(item_mode("# gsng: 123456789012A.P00#\n").value_or(""),
            "Error 1025: Global Server Listing missing...");
  EXPECT_EQ(item_mode("# Gsng: 123456789012A.P00#\n", "").value_or(""),
            "Error 1026: Global Item Idenification missing...");
}

// GSNG lines match the sensor in columns 9 to 18 in any letter case, with names from column 21.
// The list runs on across lines, so "C.P0" and "0#" join into C.P00. The first GSNX entry gives
// the item and options: colons become blanks, and the text before the allocation becomes the
// parameter text. "Alias" after the allocation and the second entry leave no trace.
TEST_F(Listing, ListingModeSelectsTheSensorsLines) {
  std::string gbl =
      "# GSNG: SENSOR1   xxA.P00#B.P00#\n"
      "# gsng: other     xxZ.P00#\n"
      "# gsng: sensor1   xxC.P0\n"
      "# GSNG: Sensor1   xx0#\n"
      "# GSNX: sensor1   xItem=Plant:A,Mode:x,Sensor=\"SAP Kestrovan\",Alias\n"
      "# GSNX: SENSOR1   xItem=Second" +
      std::string(kAllocated) + "\n";
  EXPECT_FALSE(listing_mode(gbl, "SENSOR1"));
  EXPECT_EQ(names(), (std::vector<std::string>{"A.P00", "B.P00", "C.P00"}));
  EXPECT_EQ(listing.item, "Plant A");
  EXPECT_EQ(listing.parameter_text, "Item=Plant A,Mode x");
}

// Only the first ten characters of the sensor name are compared, so "ABCDEFGHIJKLM" picks the
// lines of "ABCDEFGHIJ" and "abcdefghij".
TEST_F(Listing, SensorNamesEqualInTheirFirstTenCharacters) {
  std::string gbl =
      "# GSNG: ABCDEFGHIJxxA.P00#\n# GSNX: abcdefghijxItem=I" + std::string(kAllocated) + "\n";
  EXPECT_FALSE(listing_mode(gbl, "ABCDEFGHIJKLM"));
  EXPECT_EQ(names(), std::vector<std::string>{"A.P00"});
}

// An Item= after the allocation is still found, while the parameter text stops at the allocation.
// An entry with no Item= at all gives Error 1026.
TEST_F(Listing, ItemAfterSensorAndMissingItem) {
  EXPECT_FALSE(
      listing_mode("# GSNG: S         xxA.P00#\n# GSNX: S         xMode=1,Sensor=\"SAP "
                   "Kestrovan\",Item=Late,More\n",
                   "S"));
  EXPECT_EQ(listing.item, "Late");
  EXPECT_EQ(listing.parameter_text, "Mode=1");
  EXPECT_EQ(listing_mode("# GSNG: S         xxA.P00#\n# GSNX: S         xMode=1" +
                             std::string(kAllocated) + "\n",
                         "S")
                .value_or(""),
            "Error 1026: Global Item Idenification missing...");
}

// These rows cover four failures. A foreign allocation before the sensor's own entry gives 1029.
// Names without an entry give 1030, naming the sensor. An entry without names gives 1025. Last, a
// removed file gives the message naming that file.
TEST_F(Listing, ListingModeErrors) {
  struct Row {
    std::string gbl;
    std::string message;
  };
  const Row rows[] = {
      {"# GSNG: S         xxA.P00#\n# GSNX: S         xItem=I,Sensor=\"SAP Other\"\n"
       "# GSNX: S         xItem=I" +
           std::string(kAllocated) + "\n",
       "Error 1029: Invalid Sensor-Allocation..."},
      {"# GSNG: S         xxA.P00#\n", "Error 1030: Global Sensor S not found..."},
      {"# GSNX: S         xItem=I" + std::string(kAllocated) + "\n",
       "Error 1025: Global Server Listing missing..."},
  };
  for (const Row& row : rows) EXPECT_EQ(listing_mode(row.gbl, "S").value_or(""), row.message);
  std::remove("SAP Tallisan.Gbl");
  EXPECT_EQ(read_global_listing(
                {RunKind::kGlobalListingMode, "", "SAP Tallisan.Gbl", "", "", "", "S"}, listing)
                .value_or(""),
            "Error 10x1: ProFile SAP Tallisan.Gbl is missing...");
}

// 300 name lines and an entry with 157 option characters: every name is kept, and the parameter
// text is cut to kOptionsLimit.
TEST_F(Listing, LongListsAndEntriesAreHeldWhole) {
  std::string gbl;
  for (int i = 0; i < 300; ++i) gbl += "# GSNG: S         xxSYSTEM" + std::to_string(i) + ".P00#\n";
  std::string parameters = "Item=I," + std::string(150, 'p');
  gbl += "# GSNX: S         x" + parameters + std::string(kAllocated) + "\n";
  ASSERT_FALSE(listing_mode(gbl, "S"));
  EXPECT_EQ(names().size(), 300u);
  // The options the entry gives are cut as the command line's are.
  EXPECT_EQ(listing.parameter_text, parameters.substr(0, kOptionsLimit));
}

// Lines longer than any read limit of the profiles: a cut would drop the
// end of a line and read it as a line of its own.
TEST_F(Listing, LongLinesAreReadWhole) {
  std::string names_a, names_b;
  // Each "SYSnn.P00#" is ten characters, so 25 of them make a 250-character line. The names run
  // from SYS10 to SYS34, which puts SYS34.P00 at index 24 and the second line's PRD.P00 at index
  // 25.
  for (int i = 0; i < 25; ++i) names_a += "SYS" + std::to_string(10 + i) + ".P00#";  // 250
  names_b = "PRD.P00#QAS.P00#";
  std::string index = "# Gsng: 123456789012" + names_a + "\n# Gsng: 123456789012" + names_b + "\n";
  ASSERT_FALSE(item_mode(index));
  std::vector<std::string> all = names();
  ASSERT_EQ(all.size(), 27u);
  EXPECT_EQ(all[24], "SYS34.P00");
  EXPECT_EQ(all[25], "PRD.P00");

  // An entry whose allocation and item stand beyond column 199, after a
  // line of the other kind as long.
  std::string gbl = "# GSNG: S         xx" + names_a + "\n# GSNG: S         xx" + names_b +
                    "\n# GSNX: S         xMode=" + std::string(200, 'm') + std::string(kAllocated) +
                    ",Item=Late\n";
  // The entry prefix takes 19 characters and "Mode=" with 200 m's takes 205 more, so the
  // allocation starts at column 225. Both the allocation and the item are found only when the
  // entry line is read whole.
  ASSERT_FALSE(listing_mode(gbl, "S"));
  EXPECT_EQ(names().size(), 27u);
  EXPECT_EQ(listing.item, "Late");
  EXPECT_EQ(listing.parameter_text, ("Mode=" + std::string(200, 'm')).substr(0, kOptionsLimit));
}

// A listing beyond its limit is refused by its size, naming the file: a
// sparse file, so that the test writes no real 16 MiB.
TEST_F(Listing, AFileBeyondTheLimitIsRefusedUnread) {
  const std::string index = "# Gsng: 123456789012PRD.P00#\n";
  write("Tallisan.Prf", index);
  // One byte past the limit: Error 1027 names the file without reading it.
  std::filesystem::resize_file("Tallisan.Prf", kListingFileLimit + 1);
  EXPECT_EQ(read_global_listing({RunKind::kGlobalItemMode, "", "Tallisan.Prf", "Plant", "", "", ""},
                                listing)
                .value_or(""),
            "Error 1027: ProFile Tallisan.Prf is larger than 16 MiB...");
  write("SAP Tallisan.Gbl", "# GSNG: S         xxPRD.P00#\n");
  // 3 << 30 bytes is 3 GiB, a size beyond a signed 32-bit count, and it is still refused by size.
  std::filesystem::resize_file("SAP Tallisan.Gbl", std::uintmax_t{3} << 30);
  EXPECT_EQ(read_global_listing(
                {RunKind::kGlobalListingMode, "", "SAP Tallisan.Gbl", "", "S", "", "S"}, listing)
                .value_or(""),
            "Error 1027: ProFile SAP Tallisan.Gbl is larger than 16 MiB...");
  // At the limit it is read: the zero bytes after the line end add no name.
  write("Tallisan.Prf", index);
  // The rewrite above shortened the file again. Here it grows to exactly the limit with zero
  // bytes, which add no name.
  std::filesystem::resize_file("Tallisan.Prf", kListingFileLimit);
  ASSERT_FALSE(item_mode_of_file());
  EXPECT_EQ(names(), std::vector<std::string>{"PRD.P00"});
}

// The list splits at each '#': the empty piece between two marks is a name of its own, and the
// last piece counts without a closing '#'.
TEST(TakeProfileName, EmptyNamesAndUnclosedEnd) {
  GlobalListing listing;
  listing.system_list = "A##B";
  std::vector<std::string> names;
  while (has_more_profiles(listing)) names.push_back(take_profile_name(listing));
  EXPECT_EQ(names, (std::vector<std::string>{"A", "", "B"}));
}

}  // namespace
}  // namespace kestrovan
