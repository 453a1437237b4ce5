// The settings part of the set-up check beyond host kind and library: each
// line of the settings file that a run ignores (profiles/settings_review.h),
// as an "Ignored setting" line with its number and why; and each setting
// given on more than one line, as a "Setting twice" line that names every
// line of it and the one that counts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kestrovan {

using CheckLines = std::vector<std::pair<std::string, std::string>>;  // label, value

// The lines for the settings file at `path` (none when there is no file);
// `ignored` counts the ignored lines, the earlier lines of a setting given
// twice among them.
CheckLines settings_check_lines(const std::string& path, unsigned& ignored);

}  // namespace kestrovan
