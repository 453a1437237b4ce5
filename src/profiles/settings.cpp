/*
 * Reads the settings file beside the executable and turns it into a Settings value. setting_values
 * collects the raw value of every known name, with the last line of a name winning; parse_settings
 * then checks each value in a fixed order and returns the first error as text. read_settings finds
 * the file, treats an unknown executable path or a file that cannot be opened as all defaults, and
 * refuses an oversized file.
 */
#include "profiles/settings.h"

#include <array>

#include "common/text.h"
#include "platform/line_reader.h"
#include "platform/platform.h"

namespace kestrovan {

namespace {

// A whole number from 1 to `maximum`, written in decimal digits alone.
std::optional<unsigned> number_in_range(const std::string& text, unsigned maximum) {
  // Checking after each digit keeps value at most maximum * 10 + 9, so it cannot overflow; e.g.
  // with maximum 10, "0005" gives 5, "11" is refused at its second digit and "0" fails the lower
  // bound.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return {};
  unsigned long value = 0;
  for (char digit : text) {
    value = value * 10 + static_cast<unsigned long>(digit - '0');
    if (value > maximum) return {};
  }
  if (value < 1) return {};
  return static_cast<unsigned>(value);
}

// A switch written as 1 or yes (on), 0 or no (off), in any letter case;
// empty: off.
std::optional<bool> switch_value(const std::string& text) {
  // Empty counts as off, so an absent setting, whose value reads as "", turns the switch off.
  if (text.empty() || text == "0" || equals_ignoring_case(text, "no")) return false;
  if (text == "1" || equals_ignoring_case(text, "yes")) return true;
  return {};
}

// The value of each setting the text gives, by its name: the last line of a
// name counts.
using SettingValues = std::array<std::optional<std::string>, std::size(kSettingNames)>;

SettingValues setting_values(std::string_view text) {
  SettingValues values;
  text = without_bom(text);
  while (!text.empty()) {
    // Lines are trimmed; "#" or ";" start a remark, and a line without "=" or with an unknown name
    // is skipped without error.
    std::string_view line = trim_blanks(take_line(text));
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view name = trim_blanks(line.substr(0, equals));
    // Every known name is compared ignoring case, and a later line of the same name overwrites the
    // earlier value.
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Explorer's "Copy as path" puts a path in double quotes.
      if (equals_ignoring_case(name, kSettingNames[i]))
        values[i] = std::string(without_quotes(trim_blanks(line.substr(equals + 1))));
    }
  }
  return values;
}

// `error` ("Error 1043: Invalid "), then "<name> <value> in Kestrovan.ini
// found...".
std::string invalid(std::string_view error, std::string_view name, const std::string& value) {
  return std::string(error) + std::string(name) + " " + value + " in " +
         std::string(kSettingsFileName) + " found...";
}

}  // namespace

Failure parse_settings(std::string_view text, Settings& settings) {
  // Settings are reset first and only receive `parsed` at the end, so any error leaves the
  // defaults rather than a half-read result.
  settings = Settings{};
  const SettingValues values = setting_values(text);
  auto value = [&values](Setting setting) {
    return values[static_cast<std::size_t>(setting)].value_or("");
  };
  Settings parsed;
  // Host-Kind is tested for presence, not emptiness: a "Host-Kind=" line with no value still goes
  // to parse_host_kind, unlike the settings below.
  if (const auto& host_kind = values[static_cast<std::size_t>(Setting::kHostKind)]) {
    auto kind = parse_host_kind(*host_kind);
    if (!kind) return invalid("Error 1040: Invalid ", "Host-Kind", *host_kind);
    parsed.host = *kind;
  }
  parsed.rfc_library = value(Setting::kRfcLibrary);
  // An empty or absent timeout keeps the default of Settings.
  if (const std::string timeout = value(Setting::kTimeout); !timeout.empty()) {
    auto seconds = number_in_range(timeout, kMaxTimeoutSeconds);
    if (!seconds) return invalid("Error 1043: Invalid ", setting_name(Setting::kTimeout), timeout);
    parsed.timeout_seconds = *seconds;
  }
  if (const std::string parallel = value(Setting::kParallel); !parallel.empty()) {
    auto count = number_in_range(parallel, kMaxParallel);
    if (!count) return invalid("Error 1044: Invalid ", setting_name(Setting::kParallel), parallel);
    parsed.parallel = *count;
  }
  // Only yes or no in any case are accepted here, not the 1 or 0 of switch_value; "1" gives Error
  // 1082.
  const std::string retry = value(Setting::kRetryRefusedLogon);
  if (equals_ignoring_case(retry, "yes")) {
    parsed.retry_refused_logon = true;
  } else if (!retry.empty() && !equals_ignoring_case(retry, "no")) {
    return invalid("Error 1082: Invalid ", setting_name(Setting::kRetryRefusedLogon), retry);
  }
  const std::string channel_extras = value(Setting::kPrtgChannelExtras);
  // Unlike the others this one is checked even when empty, which switch_value reads as off.
  auto extras = switch_value(channel_extras);
  if (!extras)
    return invalid("Error 1100: Invalid ", setting_name(Setting::kPrtgChannelExtras),
                   channel_extras);
  parsed.prtg_channel_extras = *extras;
  // Errors follow this order of checks, so with several bad values only the first checked one is
  // reported.
  if (const std::string credentials = value(Setting::kCredentials); !credentials.empty()) {
    auto source = parse_credential_source(credentials);
    if (!source)
      return invalid("Error 1110: Invalid ", setting_name(Setting::kCredentials), credentials);
    parsed.credentials = *source;
  }
  settings = parsed;
  return std::nullopt;
}

std::string settings_path(const std::string& executable_path) {
  // Either "/" or the platform's separator ends the folder; the folder keeps its separator, and a
  // bare file name gives the settings file name alone.
  std::size_t last = executable_path.find_last_of(std::string("/") + platform::kDirSeparator);
  std::string folder = last == std::string::npos ? "" : executable_path.substr(0, last + 1);
  return folder + std::string(kSettingsFileName);
}

Failure read_settings(Settings& settings) {
  settings = Settings{};
  std::string executable = platform::executable_path();
  // Without the executable's path there is no folder to look in, so the defaults stand and no
  // error is reported.
  if (executable.empty()) return std::nullopt;
  std::string text;
  switch (platform::read_text_file(settings_path(executable), kSettingsFileLimit, text)) {
    case platform::WholeRead::kCannotOpen:
      // A file that cannot be opened is no error: the settings file is optional and the defaults
      // stand.
      return std::nullopt;
    case platform::WholeRead::kTooLarge:
      return "Error 1045: Kestrovan.ini is larger than " +
             platform::size_limit_text(kSettingsFileLimit) + "...";
    // Every other result of the read goes to parse_settings with the text read.
    default:
      return parse_settings(text, settings);
  }
}

}  // namespace kestrovan
