/*
 * Finds the lines of the settings file that a run passes over without a word, for the set-up
 * check. Both public functions skip a byte-order mark, cut the text into lines with take_line,
 * trim each line and classify it with reading_of. Every line is numbered from 1, remarks and blank
 * lines included, so the numbers match the file. ignored_setting_lines keeps the lines that are
 * neither remarks nor a known setting; repeated_settings groups lines by setting and keeps only
 * groups of two or more.
 */
#include "profiles/settings_review.h"

#include <algorithm>
#include <iterator>

#include "common/text.h"
#include "profiles/settings.h"

namespace kestrovan {

namespace {

// One past the last index of kSettingNames, so it marks a line that names no setting.
constexpr std::size_t kNoSetting = std::size(kSettingNames);

// What a run makes of one line of the settings file.
struct LineReading {
  bool remark = false;               // blank, or "#" or ";" first
  bool name_value = false;           // "Name=Value"
  std::size_t setting = kNoSetting;  // its index in kSettingNames, if any
};

LineReading reading_of(std::string_view line) {
  LineReading reading;
  if (line.empty() || line[0] == '#' || line[0] == ';') {
    reading.remark = true;
    return reading;
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return reading;
  reading.name_value = true;
  // The name is trimmed and then matched without regard to case; "=5" gives an empty name, which
  // matches nothing and is reported as "no setting of this name".
  const std::string_view name = trim_blanks(line.substr(0, equals));
  for (std::size_t i = 0; i < kNoSetting; ++i) {
    if (equals_ignoring_case(name, kSettingNames[i])) reading.setting = i;
  }
  return reading;
}

}  // namespace

std::vector<IgnoredSettingLine> ignored_setting_lines(std::string_view text) {
  std::vector<IgnoredSettingLine> ignored;
  text = without_bom(text);
  unsigned number = 0;
  while (!text.empty()) {
    ++number;
    const std::string_view line = trim_blanks(take_line(text));
    const LineReading reading = reading_of(line);
    if (reading.remark) continue;
    if (!reading.name_value) {
      ignored.push_back({number, std::string(line), "no \"Name=Value\""});
    } else if (reading.setting == kNoSetting) {
      ignored.push_back({number, std::string(line), "no setting of this name"});
    }
  }
  return ignored;
}

std::vector<RepeatedSetting> repeated_settings(std::string_view text) {
  std::vector<RepeatedSetting> settings;
  for (std::string_view name : kSettingNames) settings.push_back({name, {}});
  text = without_bom(text);
  unsigned number = 0;
  while (!text.empty()) {
    ++number;
    const std::string_view line = trim_blanks(take_line(text));
    const LineReading reading = reading_of(line);
    if (reading.setting != kNoSetting) {
      settings[reading.setting].lines.push_back({number, std::string(line)});
    }
  }
  // After this every remaining entry holds at least two lines, so front() below always has a line
  // to return.
  std::erase_if(settings, [](const RepeatedSetting& setting) { return setting.lines.size() < 2; });
  std::sort(settings.begin(), settings.end(), [](const auto& a, const auto& b) {
    return a.lines.front().number < b.lines.front().number;
  });
  return settings;
}

}  // namespace kestrovan
