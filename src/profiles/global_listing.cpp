/*
 * Reads the profile index or the global listing into a GlobalListing. Its system_list is then
 * consumed name by name through has_more_profiles and take_profile_name, with taken marking how
 * far it has been taken. read_global_listing reads the whole file once through TextLines, then
 * fills the list from the matching lines. In listing mode, the sensor's entry also gives the item
 * and the options.
 */
#include "profiles/global_listing.h"

#include <cstdio>

#include "common/run_options.h"
#include "common/text.h"
#include "platform/line_reader.h"
#include "platform/platform.h"

namespace kestrovan {

namespace {

constexpr std::string_view kIndexMarker = "# Gsng: ";
constexpr std::string_view kAllocation = "Sensor=\"SAP Kestrovan\"";

void read_profile_index(platform::TextLines& lines, GlobalListing& listing) {
  std::string line;
  while (lines.next(platform::kWholeLine, line)) {
    // rfind at position 0 is a prefix test, so the marker matches only at the start of a line; a
    // line no longer than the column adds nothing.
    if (line.rfind(kIndexMarker, 0) == 0 && line.size() > kListColumn) {
      listing.system_list += line.substr(kListColumn);
    }
  }
}

// The sensor's lines of the global listing: its profile names into the
// listing, its first entry line into `entry` (empty: no entry found).
Failure read_listing(platform::TextLines& lines, const std::string& sensor_name,
                     GlobalListing& listing, std::optional<std::string>& entry) {
  std::string name = sensor_name;
  // Pads a short name with blanks and cuts a longer one to 10, so both keys have the 18 characters
  // that the start of each line is compared with.
  name.resize(kSensorNameWidth, ' ');
  const std::string list_key = "# GSNG: " + name;
  const std::string entry_key = "# GSNX: " + name;
  std::string line;
  while (lines.next(platform::kWholeLine, line)) {
    // Upper-casing the start of the line lets the upper-case keys match lines in any letter case.
    std::string key = to_upper(cut(line, list_key.size()));
    if (key == list_key) {
      if (line.size() > kListColumn) listing.system_list += line.substr(kListColumn);
    } else if (key == entry_key && !entry) {
      entry = line.size() > kEntryColumn ? line.substr(kEntryColumn) : "";
      if (entry->find(kAllocation) == std::string::npos) {
        return "Error 1029: Invalid Sensor-Allocation...";
      }
      // Without ",Sensor=" the find gives npos and the whole entry becomes the options; any colons
      // in them become blanks.
      std::string options = entry->substr(0, entry->find(",Sensor="));
      listing.parameter_text = replace_all(std::string(cut(options, kOptionsLimit)), ':', ' ');
    }
  }
  return std::nullopt;
}

}  // namespace

Failure read_global_listing(const ListingRequest& request, GlobalListing& listing) {
  // Resets the text fields and sets taken to 0, so nothing from an earlier read remains.
  listing = GlobalListing{};
  std::string path = request.profile_directory + request.profile_name;
  std::FILE* file = platform::open_for_reading(path);
  bool item_mode = request.mode == RunKind::kGlobalItemMode;
  if (!file) {
    return (item_mode ? "Error 1024: ProFile " : "Error 10x1: ProFile ") + request.profile_name +
           " is missing...";
  }
  platform::TextLines lines(file, kListingFileLimit);
  std::fclose(file);
  if (lines.too_large()) {
    return "Error 1027: ProFile " + request.profile_name + " is larger than " +
           platform::size_limit_text(kListingFileLimit) + "...";
  }
  if (item_mode) {
    read_profile_index(lines, listing);
    listing.item = request.item;
    listing.parameter_text = request.options;
  } else {
    std::optional<std::string> entry;
    Failure error = read_listing(lines, request.sensor_name, listing, entry);
    if (error) return error;
    if (!entry) return "Error 1030: Global Sensor " + request.second_argument + " not found...";
    std::size_t at = entry->find("Item=");
    if (at != std::string::npos) {
      // Adding 5 skips "Item="; the name runs to the first blank or comma, so
      // "Item=ERP,Sensor=..." gives ERP.
      std::string item = entry->substr(at + 5);
      item = item.substr(0, item.find_first_of(" ,"));
      listing.item = replace_all(cut(item, kItemLimit), ':', ' ');
    }
  }
  // These checks apply in both modes. In item mode the item comes from the request, so an empty
  // item there gives Error 1026.
  if (listing.system_list.empty()) return "Error 1025: Global Server Listing missing...";
  if (listing.item.empty()) return "Error 1026: Global Item Idenification missing...";
  return std::nullopt;
}

bool has_more_profiles(const GlobalListing& listing) {
  return listing.taken < listing.system_list.size();
}

std::string take_profile_name(GlobalListing& listing) {
  std::size_t end = listing.system_list.find('#', listing.taken);
  if (end == std::string::npos) end = listing.system_list.size();
  std::string name = listing.system_list.substr(listing.taken, end - listing.taken);
  // For the list "PRD#QAS#", the first call gives PRD with taken 4 and the next gives QAS with
  // taken 8, the list's size, so has_more_profiles turns false. Without a final "#", the last name
  // ends at the end of the list.
  listing.taken = end < listing.system_list.size() ? end + 1 : end;
  return name;
}

}  // namespace kestrovan
