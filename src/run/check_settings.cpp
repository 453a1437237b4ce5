#include "run/check_settings.h"

#include "platform/line_reader.h"
#include "profiles/settings_review.h"

namespace kestrovan {

CheckLines settings_check_lines(const std::string& path, unsigned& ignored) {
  CheckLines lines;
  ignored = 0;
  std::string text;
  if (!platform::read_text_file(path, text)) return lines;
  for (const IgnoredSettingLine& line : ignored_setting_lines(text)) {
    lines.push_back({"Ignored setting", "line " + std::to_string(line.number) + " \"" + line.text +
                                            "\": " + line.reason});
    ++ignored;
  }
  return lines;
}

}  // namespace kestrovan
