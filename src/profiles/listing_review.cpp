/*
 * Lists, for the set-up check, the lines of a profile index or global listing that look like
 * listing lines yet add no system. listing_line_notes reads the file line by line with no length
 * cut and classifies each line with listing_kind and fault_of. Every line read is numbered, so a
 * note's number is the line's place in the file.
 */
#include "profiles/listing_review.h"

#include "common/text.h"
#include "platform/line_reader.h"
#include "profiles/global_listing.h"

namespace kestrovan {

namespace {

constexpr std::size_t kMarkerWidth = 8;  // "# GSNG: "

// "GSNG" or "GSNX" when the line starts like a listing line, else empty.
std::string listing_kind(std::string_view line) {
  // On an all-blank line find_first_not_of gives npos, and taking the min with size keeps substr
  // in range.
  std::string_view rest = line.substr(std::min(line.find_first_not_of(' '), line.size()));
  if (rest.empty() || rest[0] != '#') return "";
  rest.remove_prefix(1);
  rest = rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
  // For example, "  # gsnx: a" gives "GSNX".
  std::string kind = to_upper(cut(rest, 4));
  return kind == "GSNG" || kind == "GSNX" ? kind : "";
}

// Why the line adds no system; empty when it may.
std::string fault_of(const std::string& line, bool profile_index, const std::string& sensor) {
  const std::string kind = listing_kind(line);
  if (kind.empty()) return "";
  const std::string marker = std::string(cut(line, kMarkerWidth));
  if (profile_index) {
    if (marker != "# Gsng: ") return "not \"# Gsng: \" in columns 1 to 8, as the index needs";
  } else {
    // GSNX lines carry a sensor entry and no systems, so they are checked no further.
    if (kind == "GSNX" && to_upper(marker) == "# GSNX: ") return "";
    if (to_upper(marker) != "# GSNG: ") {
      return "not \"# GSNG: \" or \"# GSNX: \" in columns 1 to 8";
    }
    std::string name_columns = line.size() > kMarkerWidth ? line.substr(kMarkerWidth) : "";
    name_columns = to_upper(cut(name_columns, kSensorNameWidth));
    std::string padded(cut(sensor, kSensorNameWidth));
    padded.resize(kSensorNameWidth, ' ');
    // For sensor "PLANT1", the columns "PLANT1 PRD" have the sensor's name as their first word, so
    // the line is named. "OTHER     " belongs to another sensor and stays silent.
    if (name_columns != padded) {
      std::string_view words = trim_blanks(name_columns);
      bool ours = words.substr(0, words.find(' ')) == trim_blanks(padded);
      if (!ours) return "";  // another sensor's line
      return "the sensor name is not alone in columns 9 to 18";
    }
  }
  // A '#' after the marker but within the first kListColumn characters closes a name before the
  // list starts.
  const std::string before = line.substr(0, std::min(line.size(), kListColumn));
  if (before.find('#', kMarkerWidth) != std::string::npos) {
    return "a name ends before column 21, where the names start";
  }
  if (line.size() <= kListColumn) return "no names from column 21 on";
  return "";
}

}  // namespace

std::vector<std::string> listing_line_notes(std::FILE* file, bool profile_index,
                                            const std::string& sensor_name) {
  // The lines are walked after the file is closed. A file beyond kListingFileLimit yields no lines
  // and so no notes.
  platform::TextLines lines(file, kListingFileLimit);
  std::fclose(file);
  // A listing beyond the limit: the run's own message says it (Error 1027).
  std::vector<std::string> notes;
  std::string line;
  unsigned number = 0;
  while (lines.next(platform::kWholeLine, line)) {
    // The count goes up before classification, so unmarked lines take numbers too.
    ++number;
    std::string fault = fault_of(line, profile_index, sensor_name);
    if (!fault.empty()) {
      notes.push_back("line " + std::to_string(number) + " \"" + std::string(cut(line, 40)) +
                      "\" adds no system: " + fault);
    }
  }
  return notes;
}

}  // namespace kestrovan
