#include "platform/environment.h"

#include <cstdlib>

#include "common/utf16.h"

#ifdef _WIN32
#include <windows.h>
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
  // Out of the process block, and out of the C runtime's own copies, which
  // it took at start-up and which getenv() reads (a library's as well):
  // "NAME=" removes a variable there.
  SetEnvironmentVariableW(wide_name.c_str(), nullptr);
  _wputenv((wide_name + L"=").c_str());
  _putenv((name + "=").c_str());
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
