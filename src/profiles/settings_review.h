// A second look at the settings file for the set-up check: the lines a run
// passes over without a word.
//   - A line that is neither blank, nor a remark ("#" or ";" first), nor
//     "Name=Value" with the name of a setting is ignored by every run; the
//     check names each with its line number, so that a mistyped setting does
//     not go unnoticed.
//   - A setting given on several lines counts with its last line (a later
//     "Timeout=" turns off the limit an earlier line set); the check names
//     every line of it, so that the administrator sees which one counts.
// Lines are read as the run reads them (profiles/settings.h): ending at LF,
// CR LF or a CR alone, names matched without regard to case.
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

struct SettingLine {
  unsigned number = 0;  // from 1
  std::string text;     // the line, blanks around it removed
};

// A setting on more than one line; the last of `lines` counts.
struct RepeatedSetting {
  std::string_view name;  // as the settings file's documentation writes it
  std::vector<SettingLine> lines;
};

// The settings given on more than one line of the settings file's (decoded)
// text, in the order of their first lines.
std::vector<RepeatedSetting> repeated_settings(std::string_view text);

}  // namespace kestrovan
