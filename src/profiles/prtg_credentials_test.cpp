/*
 * Tests how the credential source is chosen and read, using a FakeEnvironment in place of the
 * process environment, so that each test sees only the variables it sets. The FakeEnvironment
 * hands take_prtg_credentials an EnvironmentReader that looks names up in its own map and counts
 * every read, so a test can show which variables were touched and how often. The cases cover the
 * setting's values in any letter case, a profile source that reads nothing, and each PRTG source
 * reading its own two variables once with the user upper-cased. They also cover which values are
 * refused with which error, that no error text repeats a value, and when user_mismatch fails.
 */
#include "profiles/prtg_credentials.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrovan {
namespace {

// An environment of its own, which counts how often each variable is read.
struct FakeEnvironment {
  std::map<std::string, std::string> values;
  std::map<std::string, int> reads;

  // The lambda captures `this`, so the FakeEnvironment must outlive every call of the reader it
  // returns.
  EnvironmentReader reader() {
    return [this](const std::string& name) -> std::optional<std::string> {
      // The count is raised before the lookup, so reads of unset names are counted too;
      // `reads[name]` inserts the entry on the first read.
      ++reads[name];
      auto found = values.find(name);
      if (found == values.end()) return std::nullopt;
      return found->second;
    };
  }
};

TEST(PrtgCredentials, SettingValuesInAnyLetterCase) {
  EXPECT_EQ(parse_credential_source("profile"), CredentialSource::kProfile);
  EXPECT_EQ(parse_credential_source("PRTG-Windows"), CredentialSource::kPrtgWindows);
  EXPECT_EQ(parse_credential_source("prtg-LINUX"), CredentialSource::kPrtgLinux);
  // Only letter case is forgiven: an empty value, a prefix, a missing hyphen, an underscore in its
  // place and a leading blank all give nothing.
  for (const char* other : {"", "prtg", "windows", "prtg_linux", " prtg-linux"})
    EXPECT_EQ(parse_credential_source(other), std::nullopt) << other;
  EXPECT_EQ(credential_source_name(CredentialSource::kPrtgLinux), "prtg-linux");
}

TEST(PrtgCredentials, TheProfileReadsNoVariable) {
  FakeEnvironment environment;
  // The Windows variables are set, so any read of them would be both counted and answered.
  environment.values = {{"prtg_windowsuser", "x"}, {"prtg_windowspassword", "y"}};
  PrtgCredentials credentials =
      take_prtg_credentials(CredentialSource::kProfile, environment.reader());
  EXPECT_TRUE(credentials.from_profile());
  EXPECT_FALSE(credentials.failure);
  // An empty map proves that kProfile reads no name at all, not even variables that are present.
  EXPECT_TRUE(environment.reads.empty());
}

TEST(PrtgCredentials, EachSourceReadsItsVariablesOnce) {
  struct Row {
    CredentialSource source;
    const char* user;
    const char* password;
  };
  const Row rows[] = {
      {CredentialSource::kPrtgWindows, "prtg_windowsuser", "prtg_windowspassword"},
      {CredentialSource::kPrtgLinux, "prtg_linuxuser", "prtg_linuxpassword"},
  };
  for (const Row& row : rows) {
    FakeEnvironment environment;
    environment.values = {{row.user, "prtgMon"}, {row.password, "Geheim99"}};
    PrtgCredentials credentials = take_prtg_credentials(row.source, environment.reader());
    EXPECT_FALSE(credentials.failure) << row.user;
    EXPECT_EQ(credentials.user, "PRTGMON");
    EXPECT_EQ(credentials.password, "Geheim99");
    // Exactly these two names, each read once: a Linux source never asks for the Windows
    // variables, and the reverse.
    EXPECT_EQ((std::map<std::string, int>{{row.user, 1}, {row.password, 1}}), environment.reads);
  }
}

// What each value gives; no message ever holds a value.
TEST(PrtgCredentials, ValuesThatCannotBeUsed) {
  // Exactly kPrtgCredentialLimit characters is still usable; the row with `forty + "q"` (41
  // characters) is the first length refused.
  const std::string forty(kPrtgCredentialLimit, 'p');
  // 40 characters of two bytes each are 40 characters.
  std::string forty_umlauts;
  // Each pass appends one two-byte character, giving 80 bytes but 40 characters, which passes
  // because the limit counts characters.
  for (std::size_t i = 0; i < kPrtgCredentialLimit; ++i) forty_umlauts += "\xC3\xA4";
  const std::string device = "the device's \"Credentials for Windows Systems\"";
  const std::string missing_remedy =
      " not set or empty; no logon: in PRTG, set the sensor's \"Environment\" to \"Set "
      "placeholders as environment values\" and enter the SAP user and its password in " +
      device + "...";
  struct Row {
    std::optional<std::string> user, password;
    VariableState user_state, password_state;
    std::string error;
  };
  const Row rows[] = {
      {"monitor", forty, VariableState::kSet, VariableState::kSet, ""},
      {"monitor", forty_umlauts, VariableState::kSet, VariableState::kSet, ""},
      {"monitor", "p w=\"'", VariableState::kSet, VariableState::kSet, ""},
      {std::nullopt, std::nullopt, VariableState::kMissing, VariableState::kMissing,
       "Error 1112: prtg_windowsuser and prtg_windowspassword are" + missing_remedy},
      {"", "Geheim99", VariableState::kMissing, VariableState::kSet,
       "Error 1112: prtg_windowsuser is" + missing_remedy},
      {"monitor", "", VariableState::kSet, VariableState::kMissing,
       "Error 1112: prtg_windowspassword is" + missing_remedy},
      {"monitor", forty + "q", VariableState::kSet, VariableState::kTooLong,
       "Error 1113: prtg_windowspassword cannot be used (longer than 40 characters); no logon: "
       "enter another one in " +
           device + " in PRTG..."},
      {"monitor", "Geheim\t99", VariableState::kSet, VariableState::kControlCharacter,
       "Error 1113: prtg_windowspassword cannot be used (a control character); no logon: "
       "enter another one in " +
           device + " in PRTG..."},
      {"monitor", "Geheim99\n", VariableState::kSet, VariableState::kControlCharacter,
       "Error 1113"},
      {"monitor",
       "Geheim\x7F"
       "99",
       VariableState::kSet, VariableState::kControlCharacter, "Error 1113"},
      {"monitor",
       "Geheim\xC2\x85"
       "99",
       VariableState::kSet, VariableState::kControlCharacter, "Error 1113"},
      // A user that cannot be used is named first.
      {std::string(41, 'u'), "Geheim\t99", VariableState::kTooLong,
       VariableState::kControlCharacter,
       "Error 1113: prtg_windowsuser cannot be used (longer than 40 characters)"},
      // A missing variable is named before one that cannot be used.
      {"mon\titor", std::nullopt, VariableState::kControlCharacter, VariableState::kMissing,
       "Error 1112: prtg_windowspassword is"},
  };
  // A fresh environment per row; a nullopt value leaves the variable unset, while an empty string
  // sets it, and the rows expect kMissing for both.
  for (const Row& row : rows) {
    FakeEnvironment environment;
    if (row.user) environment.values["prtg_windowsuser"] = *row.user;
    if (row.password) environment.values["prtg_windowspassword"] = *row.password;
    PrtgCredentials credentials =
        take_prtg_credentials(CredentialSource::kPrtgWindows, environment.reader());
    // Failures are labelled with the password, or "(none)" when it is unset.
    const std::string shown = row.password.value_or("(none)");
    EXPECT_EQ(credentials.user_state, row.user_state) << shown;
    EXPECT_EQ(credentials.password_state, row.password_state) << shown;
    const std::string error = credentials.failure.value_or("");
    // Only the first row.error.size() characters are compared, so rows holding just "Error 1113"
    // check the code alone while longer rows check the wording up to the remedy.
    EXPECT_EQ(error.substr(0, row.error.size()), row.error) << shown;
    // An empty expected error demands that no failure was set at all, not merely that its text is
    // empty.
    EXPECT_EQ(error.empty(), row.error.empty()) << shown;
    if (!error.empty()) {
      // On any failure neither field keeps a value, even when the other variable was usable (user
      // "monitor" with a 41-character password still leaves the user empty).
      EXPECT_TRUE(credentials.password.empty());
      EXPECT_TRUE(credentials.user.empty());
      // Short values are skipped: an empty one would be found at position 0 of any text.
      if (row.password && row.password->size() > 2) {
        EXPECT_EQ(error.find(*row.password), std::string::npos) << error;
      }
    }
  }
}

TEST(PrtgCredentials, TheLinuxSectionIsNamed) {
  FakeEnvironment environment;
  PrtgCredentials credentials =
      take_prtg_credentials(CredentialSource::kPrtgLinux, environment.reader());
  // With nothing set, the failure names both Linux variables and the Linux section, so the wording
  // follows the chosen source.
  ASSERT_TRUE(credentials.failure);
  EXPECT_NE(credentials.failure->find("prtg_linuxuser and prtg_linuxpassword are not set"),
            std::string::npos);
  EXPECT_NE(
      credentials.failure->find("\"Credentials for Linux/Solaris/macOS (SSH/WBEM) Systems\"..."),
      std::string::npos);
}

TEST(PrtgCredentials, TheProfilesUserMustBeThePrtgUser) {
  FakeEnvironment environment;
  // The user is given in mixed case; take_prtg_credentials upper-cases it to PRTGMON, which the
  // profile users below are compared with.
  environment.values = {{"prtg_windowsuser", "PrtgMon"}, {"prtg_windowspassword", "Geheim99"}};
  const PrtgCredentials credentials =
      take_prtg_credentials(CredentialSource::kPrtgWindows, environment.reader());
  // No User line, the same user (upper-cased as the profile's user is, a
  // trailing blank no part of it).
  for (const char* same : {"", "PRTGMON", "PRTGMON  "})
    EXPECT_FALSE(user_mismatch(credentials, same, "PRD.P00")) << same;
  // A different profile user fails with Error 1111, naming both users, the variable and the
  // profile, but never the password.
  EXPECT_EQ(user_mismatch(credentials, "MONITOR", "PRD.P00").value_or(""),
            "Error 1111: User PRTGMON of prtg_windowsuser differs from User MONITOR in Profile "
            "PRD.P00; no logon, so that no other password reaches SAP: enter the SAP user's "
            "credentials in the device's \"Credentials for Windows Systems\" in PRTG, or "
            "correct the profile...");
  // Credentials that cannot be used, or the profile's own: nothing to compare.
  EXPECT_FALSE(user_mismatch(PrtgCredentials{}, "MONITOR", "PRD.P00"));
  // With both variables missing the credentials carry their own failure and an empty user, so
  // user_mismatch finds nothing to compare and returns no failure.
  FakeEnvironment empty;
  EXPECT_FALSE(user_mismatch(take_prtg_credentials(CredentialSource::kPrtgWindows, empty.reader()),
                             "MONITOR", "P"));
}

}  // namespace
}  // namespace kestrovan
