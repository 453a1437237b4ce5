// A second look at a listing for the set-up check: each line that starts
// like a listing line but adds no system to the run, with its number and
// why. A run passes over such lines without a word, and with nothing to
// check it still reports success.
//
// A line starts like a listing line when, after blanks, it is "#", blanks
// and "GSNG" or "GSNX" in any letter case. Such a line adds nothing
//   - when its marker is not exactly what the file kind takes ("# Gsng: " in
//     the profile index, "# GSNG: " in any letter case in the global
//     listing; "# GSNX: " lines carry a sensor entry, no systems);
//   - in the global listing, when its sensor-name columns (9 to 18) hold
//     the sensor's name but not as the name alone, blank-padded;
//   - when a name ends ("#") before column 21, where the names start.
// GSNG lines of other sensors are no fault and are not named.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kestrovan {

// Notes on the listing in `file` (which it closes); `sensor_name` is the
// global listing's sensor name (upper case), empty for the profile index.
// None for a file beyond kListingFileLimit (the run stops with Error 1027).
std::vector<std::string> listing_line_notes(std::FILE* file, bool profile_index,
                                            const std::string& sensor_name);

}  // namespace kestrovan
