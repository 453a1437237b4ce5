// The process's environment variables, taken as characters.
//
// On Windows a value is read through the wide environment
// (GetEnvironmentVariableW) and converted to UTF-8, so that a character
// outside the ANSI code page arrives as it is; elsewhere the bytes getenv
// gives are the value. A variable is taken once: take_environment_variable
// removes it from the process's environment, so that no library loaded
// later and no process started later sees it.
//
// Not thread-safe: call it at the start of a run, before the run starts a
// thread or loads a library.
#pragma once

#include <optional>
#include <string>

namespace kestrovan::platform {

// The value of the variable `name` (nothing when it is not set), removed
// from the environment.
std::optional<std::string> take_environment_variable(const std::string& name);

}  // namespace kestrovan::platform
