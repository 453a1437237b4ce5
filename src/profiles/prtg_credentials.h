// The SAP user and password from PRTG's own store of a device's
// credentials, instead of the profile's.
//
// PRTG keeps credentials for each device (passed down from its groups) and
// shows them masked. When an EXE/Script Advanced sensor's "Environment" is
// "Set placeholders as environment values", PRTG starts the sensor with
// the parent device's credentials in its environment. "Credentials=" in
// Kestrovan.ini chooses which (profiles/settings.h):
//
//   profile        the profile's User and Password lines (the default)
//   prtg-windows   prtg_windowsuser, prtg_windowspassword
//                  ("Credentials for Windows Systems")
//   prtg-linux     prtg_linuxuser, prtg_linuxpassword
//                  ("Credentials for Linux/Solaris/macOS (SSH/WBEM) Systems")
//
// Both variables are taken from the environment once, at the start of a run
// (platform/environment.h), and serve every logon of the run. The user is
// upper-cased as a profile's user is. A variable that is missing or empty,
// longer than kPrtgCredentialLimit characters or holding a control
// character cannot be used; no message ever holds a value. Every function
// may be called from any thread; take_prtg_credentials only where
// platform/environment.h allows.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/failure.h"

namespace kestrovan {

enum class CredentialSource { kProfile, kPrtgWindows, kPrtgLinux };

// The setting's values, in the order of CredentialSource.
inline constexpr std::string_view kCredentialSourceNames[] = {"profile", "prtg-windows",
                                                              "prtg-linux"};

// The source a setting's value names, in any letter case; nothing for
// another value.
std::optional<CredentialSource> parse_credential_source(std::string_view value);

std::string_view credential_source_name(CredentialSource source);

// SAP's longest password, in characters: the longest value either variable
// may hold.
inline constexpr std::size_t kPrtgCredentialLimit = 40;

// The variables of a source other than kProfile, and PRTG's name of the
// device's section that fills them.
struct CredentialVariables {
  std::string_view user, password, section;
};
CredentialVariables credential_variables(CredentialSource source);

enum class VariableState { kSet, kMissing, kTooLong, kControlCharacter };

struct PrtgCredentials {
  CredentialSource source = CredentialSource::kProfile;
  std::string user;      // upper-cased; empty unless usable
  std::string password;  // empty unless usable
  VariableState user_state = VariableState::kSet;
  VariableState password_state = VariableState::kSet;
  // Why the variables cannot serve a logon (Error 1112, 1113).
  Failure failure;

  bool from_profile() const { return source == CredentialSource::kProfile; }
};

// How a variable is read: its value, or nothing when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const std::string& name)>;

// The credentials of `source`: for kProfile nothing is read. `read` is the
// environment (platform::take_environment_variable) but for tests.
PrtgCredentials take_prtg_credentials(CredentialSource source, const EnvironmentReader& read = {});

// For --check: "set", "not set or empty", "cannot be used (longer than 40
// characters)", "cannot be used (a control character)".
std::string variable_state_text(VariableState state);

// Error 1111 when the profile `profile_name` has a User line (`profile_user`,
// upper-cased; empty: no line) that names another user than `credentials`
// (of a source other than kProfile, usable): a password of PRTG's for
// another account must not reach SAP.
Failure user_mismatch(const PrtgCredentials& credentials, std::string_view profile_user,
                      const std::string& profile_name);

}  // namespace kestrovan
