#include "profiles/settings_review.h"

#include "common/text.h"
#include "profiles/settings.h"

namespace kestrovan {

std::vector<IgnoredSettingLine> ignored_setting_lines(std::string_view text) {
  std::vector<IgnoredSettingLine> ignored;
  unsigned number = 0;
  while (!text.empty()) {
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line = trim_blanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      ignored.push_back({number, std::string(line), "no \"Name=Value\""});
      continue;
    }
    std::string_view name = trim_blanks(line.substr(0, equals));
    bool known = false;
    for (std::string_view setting : kSettingNames)
      known = known || equals_ignoring_case(name, setting);
    if (!known) ignored.push_back({number, std::string(line), "no setting of this name"});
  }
  return ignored;
}

}  // namespace kestrovan
