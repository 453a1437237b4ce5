// What the program prints for the administrator's own commands: the usage
// text of "--help" (the command line, the options, every setting of
// Kestrovan.ini, the exit codes and where the sensor's files are), the
// usage of "--check" alone, and the version.
#pragma once

#include <string>
#include <string_view>

namespace kestrovan {

// "-h", "/?" or "--help", in any letter case.
bool is_help_request(std::string_view argument);

std::string usage_text();

// For "--check" without a profile name.
std::string check_usage_text();

// The version line as hosts and scripts read it ("Kestrovan Vers ..."),
// then a line with the program's bitness.
std::string version_text();

}  // namespace kestrovan
