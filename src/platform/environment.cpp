#include "platform/environment.h"

#include "common/utf16.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace kestrovan::platform {

#ifdef _WIN32

std::optional<std::string> take_environment_variable(const std::string& name) {
  const std::wstring wide_name(name.begin(), name.end());
  std::wstring value(1, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      value.clear();
      break;
    }
    // Too small: `length` counts the terminating zero as well.
    if (length >= value.size()) {
      value.assign(length, L'\0');
      continue;
    }
    value.resize(length);
    break;
  }
  SetEnvironmentVariableW(wide_name.c_str(), nullptr);
  return utf8_from_utf16(std::u16string(value.begin(), value.end()));
}

#else

std::optional<std::string> take_environment_variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  std::string taken(value);
  unsetenv(name.c_str());
  return taken;
}

#endif

}  // namespace kestrovan::platform
