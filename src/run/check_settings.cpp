#include "run/check_settings.h"

#include "platform/line_reader.h"
#include "profiles/settings.h"
#include "profiles/settings_review.h"

namespace kestrovan {

CheckLines settings_check_lines(const std::string& path, unsigned& ignored) {
  CheckLines lines;
  ignored = 0;
  std::string text;
  // A file beyond the limit ends the check before (read_settings).
  const platform::WholeRead read = platform::read_text_file(path, kSettingsFileLimit, text);
  if (read == platform::WholeRead::kCannotOpen || read == platform::WholeRead::kTooLarge) {
    return lines;
  }
  for (const IgnoredSettingLine& line : ignored_setting_lines(text)) {
    lines.push_back({"Ignored setting", "line " + std::to_string(line.number) + " \"" + line.text +
                                            "\": " + line.reason});
    ++ignored;
  }
  // "Timeout: line 3 "Timeout=55" and line 7 "Timeout="; line 7 counts".
  for (const RepeatedSetting& setting : repeated_settings(text)) {
    std::string value = std::string(setting.name) + ": ";
    for (std::size_t i = 0; i < setting.lines.size(); ++i) {
      const SettingLine& line = setting.lines[i];
      value += (i == 0 ? "" : i + 1 == setting.lines.size() ? " and " : ", ");
      value += "line " + std::to_string(line.number) + " \"" + line.text + "\"";
    }
    value += "; line " + std::to_string(setting.lines.back().number) + " counts";
    lines.push_back({"Setting twice", value});
    // The earlier lines are ignored by every run.
    ignored += static_cast<unsigned>(setting.lines.size() - 1);
  }
  return lines;
}

}  // namespace kestrovan
