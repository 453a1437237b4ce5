// A second look at the settings file for the set-up check: the lines a run
// passes over without a word. A line that is neither blank, nor a remark
// ("#" or ";" first), nor "Name=Value" with the name of a setting is
// ignored by every run; the check names each with its line number, so that a
// mistyped setting does not go unnoticed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrovan {

struct IgnoredSettingLine {
  unsigned number = 0;  // from 1
  std::string text;     // the line, blanks around it removed
  std::string reason;
};

// The ignored lines of the settings file's (decoded) text.
std::vector<IgnoredSettingLine> ignored_setting_lines(std::string_view text);

}  // namespace kestrovan
