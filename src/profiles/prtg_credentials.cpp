/*
 * Takes the SAP user and password from the environment variables named for a PRTG credential
 * source, rates each value, and builds the logon errors 1111 to 1113. take_prtg_credentials reads
 * both variables and rates them with state_of. variables_failure then chooses at most one message,
 * and the values are stored only when there is none. user_mismatch later compares the stored user
 * with the profile's user.
 */
#include "profiles/prtg_credentials.h"

#include "common/text.h"
#include "platform/environment.h"

namespace kestrovan {

namespace {

// Characters of UTF-8 text: every byte but a sequence's continuation bytes
// starts one.
std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  // A byte of the form 10xxxxxx continues a sequence, so "é" as C3 A9 counts once.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// C0 controls, DEL, and the C1 controls U+0080 to U+009F as UTF-8.
bool holds_control_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    // The mask keeps the top three bits, so a byte from 0x80 to 0x9F after C2 matches, for example
    // C2 85 for U+0085.
    if (byte == 0xC2 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80)
      return true;
  }
  return false;
}

VariableState state_of(const std::optional<std::string>& value) {
  // An empty value counts as not set, before length or content is judged.
  if (!value || value->empty()) return VariableState::kMissing;
  // Length is counted in characters, not bytes, against kPrtgCredentialLimit.
  if (character_count(*value) > kPrtgCredentialLimit) return VariableState::kTooLong;
  if (holds_control_character(*value)) return VariableState::kControlCharacter;
  return VariableState::kSet;
}

std::string device_section(const CredentialVariables& variables) {
  return "the device's \"" + std::string(variables.section) + "\"";
}

Failure variables_failure(const PrtgCredentials& credentials) {
  const CredentialVariables variables = credential_variables(credentials.source);
  const bool user_missing = credentials.user_state == VariableState::kMissing;
  const bool password_missing = credentials.password_state == VariableState::kMissing;
  // Missing variables take precedence and give Error 1112, named together when both are missing.
  if (user_missing || password_missing) {
    const std::string missing =
        user_missing && password_missing
            ? std::string(variables.user) + " and " + std::string(variables.password) + " are"
            : std::string(user_missing ? variables.user : variables.password) + " is";
    return "Error 1112: " + missing +
           " not set or empty; no logon: in PRTG, set the sensor's \"Environment\" to \"Set "
           "placeholders as environment values\" and enter the SAP user and its password in " +
           device_section(variables) + "...";
  }
  const bool user_unusable = credentials.user_state != VariableState::kSet;
  if (!user_unusable && credentials.password_state == VariableState::kSet) return std::nullopt;
  // When both values are unusable, only the user is named.
  const std::string_view variable = user_unusable ? variables.user : variables.password;
  const VariableState state = user_unusable ? credentials.user_state : credentials.password_state;
  return "Error 1113: " + std::string(variable) + " " + variable_state_text(state) +
         "; no logon: enter another one in " + device_section(variables) + " in PRTG...";
}

}  // namespace

std::optional<CredentialSource> parse_credential_source(std::string_view value) {
  // The match ignores case, and the found index is cast to CredentialSource, so the array order
  // must follow the enum's values.
  for (std::size_t i = 0; i < std::size(kCredentialSourceNames); ++i) {
    if (equals_ignoring_case(value, kCredentialSourceNames[i]))
      return static_cast<CredentialSource>(i);
  }
  return std::nullopt;
}

std::string_view credential_source_name(CredentialSource source) {
  return kCredentialSourceNames[static_cast<std::size_t>(source)];
}

CredentialVariables credential_variables(CredentialSource source) {
  // Every source other than kPrtgLinux, kProfile included, gets the Windows variable names.
  if (source == CredentialSource::kPrtgLinux) {
    return {"prtg_linuxuser", "prtg_linuxpassword",
            "Credentials for Linux/Solaris/macOS (SSH/WBEM) Systems"};
  }
  return {"prtg_windowsuser", "prtg_windowspassword", "Credentials for Windows Systems"};
}

PrtgCredentials take_prtg_credentials(CredentialSource source, const EnvironmentReader& read) {
  PrtgCredentials credentials;
  credentials.source = source;
  // For kProfile the function returns before any variable is read.
  if (source == CredentialSource::kProfile) return credentials;
  // An empty reader falls back to platform::take_environment_variable; a caller can pass another.
  const EnvironmentReader take =
      read ? read : EnvironmentReader(platform::take_environment_variable);
  const CredentialVariables variables = credential_variables(source);
  // Both variables are taken before either is judged, even when the first turns out missing.
  std::optional<std::string> user = take(std::string(variables.user));
  std::optional<std::string> password = take(std::string(variables.password));
  credentials.user_state = state_of(user);
  credentials.password_state = state_of(password);
  credentials.failure = variables_failure(credentials);
  if (!credentials.failure) {
    // Reached only when both states are kSet, so both optionals hold a value. The user is stored
    // upper-cased and the password as given.
    credentials.user = to_upper(*user);
    credentials.password = std::move(*password);
  }
  return credentials;
}

std::string variable_state_text(VariableState state) {
  switch (state) {
    case VariableState::kSet:
      return "set";
    case VariableState::kMissing:
      return "not set or empty";
    case VariableState::kTooLong:
      return "cannot be used (longer than " + std::to_string(kPrtgCredentialLimit) + " characters)";
    case VariableState::kControlCharacter:
      // kControlCharacter leaves the switch and gets the text below it.
      break;
  }
  return "cannot be used (a control character)";
}

Failure user_mismatch(const PrtgCredentials& credentials, std::string_view profile_user,
                      const std::string& profile_name) {
  // Trailing blanks are no part of an SAP user's name.
  profile_user = trim_trailing_blanks(profile_user);
  // There is no error when the credentials come from the profile, when taking them already failed,
  // when the profile has no user, or when the two match. For example, "MONITOR  " from the profile
  // trims to "MONITOR" and equals a PRTG "monitor", which was stored upper-cased.
  if (credentials.from_profile() || credentials.failure || profile_user.empty() ||
      profile_user == credentials.user)
    return std::nullopt;
  const CredentialVariables variables = credential_variables(credentials.source);
  // Only the profile user goes through replace_control_characters; state_of has already kept
  // control characters out of the PRTG user.
  return "Error 1111: User " + credentials.user + " of " + std::string(variables.user) +
         " differs from User " + replace_control_characters(profile_user) + " in Profile " +
         profile_name +
         "; no logon, so that no other password reaches SAP: enter the SAP user's credentials "
         "in " +
         device_section(variables) + " in PRTG, or correct the profile...";
}

}  // namespace kestrovan
