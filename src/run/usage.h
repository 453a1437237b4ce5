// The usage text "--help" prints: the command line, the options, the exit
// codes and where the sensor's files are.
#pragma once

#include <string>

namespace kestrovan {

std::string usage_text();

}  // namespace kestrovan
