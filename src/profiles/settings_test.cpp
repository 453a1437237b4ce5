/*
 * Tests parse_settings row by row: each row is a settings text with the values or the error
 * message it must give. The rows cover name case, blanks, quotes, repeated names, remarks, line
 * ends and the allowed range of every setting. A Failure tests false when there is no error, and
 * value_or("") turns it into the message, or into an empty string for comparison. The last test
 * checks where settings_path puts the file.
 */
#include "profiles/settings.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

TEST(Settings, HostKindSelection) {
  struct Row {
    std::string settings;
    HostKind host;
  };
  // Names match in any case and with blanks around them, the last HostKind line counts, and a line
  // without "=" is ignored without an error.
  const Row rows[] = {
      {"", HostKind::kExexml},
      {"# HostKind=Quendar\n; HostKind=Maltheon\n", HostKind::kExexml},
      {"HostKind=Vornelk\n", HostKind::kVornelk},
      {"  hostkind =  Quendar  \r\n", HostKind::kQuendar},
      {"Other=1\nHOSTKIND=Maltheon", HostKind::kMaltheon},
      {"HostKind=Quendar\nHostKind=Tirvasc\n", HostKind::kTirvasc},
      {"HostKind=EXEXML\n", HostKind::kExexml},
      {"no equals sign\n\n", HostKind::kExexml},
  };
  for (const Row& row : rows) {
    Settings settings;
    // The host is preset to a non-default value, yet the empty text still gives kExexml, so
    // parse_settings starts from the defaults instead of keeping what the caller passed.
    settings.host = HostKind::kQuendar;
    EXPECT_FALSE(parse_settings(row.settings, settings)) << row.settings;
    EXPECT_EQ(settings.host, row.host) << row.settings;
  }
}

TEST(Settings, InvalidHostKindIsAnError) {
  // Values, unlike names, are matched with case here: "quendar" is refused, and an empty HostKind
  // is an error instead of giving the default.
  for (std::string value : {"quendar", "PRTG", ""}) {
    Settings settings;
    EXPECT_EQ(parse_settings("HostKind=" + value + "\nRfcLibrary=x.dll\n", settings).value_or(""),
              "Error 1040: Invalid Host-Kind " + value + " in Kestrovan.ini found...");
    // The valid RfcLibrary line after the bad one is not applied: after an error every setting
    // keeps its default.
    EXPECT_EQ(settings.rfc_library, "");
  }
}

TEST(Settings, RfcLibrary) {
  struct Row {
    std::string settings;
    std::string library;
  };
  // Quotes are removed only as a matching pair around the whole trimmed value; "\"\"" gives the
  // built-in library, and a lone opening quote stays part of the name.
  const Row rows[] = {
      {"", ""},
      {"RfcLibrary=\n", ""},
      {"rfclibrary =  librfc32.dll  \r\n", "librfc32.dll"},
      {"RfcLibrary=C:\\SAP\\RFC SDK\\librfc32.dll\n", "C:\\SAP\\RFC SDK\\librfc32.dll"},
      {"RfcLibrary=a.so\nRfcLibrary=/opt/sap/librfccm.so\n", "/opt/sap/librfccm.so"},
      {"# RfcLibrary=a.so\n", ""},
      // Explorer's "Copy as path" quotes the path.
      {"RfcLibrary=\"C:\\SAP GUI\\librfc32.dll\"\n", "C:\\SAP GUI\\librfc32.dll"},
      {"RfcLibrary = \"librfc32.dll\" \n", "librfc32.dll"},
      {"RfcLibrary=\"\"\n", ""},
      {"RfcLibrary=\"a.dll\n", "\"a.dll"},
  };
  Settings quoted;
  // Quote removal applies to the value of every setting, not only to RfcLibrary.
  EXPECT_FALSE(parse_settings("Timeout=\"55\"\nHostKind=\"Quendar\"\n", quoted));
  EXPECT_EQ(quoted.timeout_seconds, 55u);
  EXPECT_EQ(quoted.host, HostKind::kQuendar);
  for (const Row& row : rows) {
    Settings settings;
    EXPECT_FALSE(parse_settings(row.settings, settings)) << row.settings;
    EXPECT_EQ(settings.rfc_library, row.library) << row.settings;
  }
}

TEST(Settings, TimeoutAndParallel) {
  struct Row {
    std::string settings;
    unsigned timeout;
    unsigned parallel;
    std::string error;
  };
  // The bounds are 1 to 900 seconds and 1 to 32 systems, both inclusive, and leading zeros are
  // accepted ("0030" is 30). An explicit 0 is refused even though 0 is the stored value for no
  // limit; an empty value turns the limit off. A sign, a unit, or a number too large for any
  // integer is refused with the raw text in the message, and the values stay at 0 and 1. With two
  // bad values only the Host-Kind message is returned.
  const Row rows[] = {
      {"", 0, 1, ""},
      {"Timeout=\nParallel=\n", 0, 1, ""},
      {"timeout = 55\nPARALLEL= 8\n", 55, 8, ""},
      {"Timeout=1\nParallel=1\n", 1, 1, ""},
      {"Timeout=900\nParallel=32\n", 900, 32, ""},
      {"Timeout=0030\n", 30, 1, ""},
      {"Timeout=0\n", 0, 1, "Error 1043: Invalid Timeout 0 in Kestrovan.ini found..."},
      {"Timeout=901\n", 0, 1, "Error 1043: Invalid Timeout 901 in Kestrovan.ini found..."},
      {"Timeout=-5\n", 0, 1, "Error 1043: Invalid Timeout -5 in Kestrovan.ini found..."},
      {"Timeout=5 s\n", 0, 1, "Error 1043: Invalid Timeout 5 s in Kestrovan.ini found..."},
      {"Timeout=99999999999999999999\n", 0, 1,
       "Error 1043: Invalid Timeout 99999999999999999999 in Kestrovan.ini found..."},
      {"Parallel=0\n", 0, 1, "Error 1044: Invalid Parallel 0 in Kestrovan.ini found..."},
      {"Parallel=33\n", 0, 1, "Error 1044: Invalid Parallel 33 in Kestrovan.ini found..."},
      {"Parallel=four\n", 0, 1, "Error 1044: Invalid Parallel four in Kestrovan.ini found..."},
      {"HostKind=x\nTimeout=0\n", 0, 1,
       "Error 1040: Invalid Host-Kind x in Kestrovan.ini found..."},
  };
  for (const Row& row : rows) {
    Settings settings;
    EXPECT_EQ(parse_settings(row.settings, settings).value_or(""), row.error) << row.settings;
    EXPECT_EQ(settings.timeout_seconds, row.timeout) << row.settings;
    EXPECT_EQ(settings.parallel, row.parallel) << row.settings;
  }
}

TEST(Settings, RetryRefusedLogon) {
  struct Row {
    std::string settings;
    bool retry;
    std::string error;
  };
  // Only yes and no, in any case, are accepted; unlike PrtgChannelExtras, "1" is Error 1082.
  const Row rows[] = {
      {"", false, ""},
      {"RetryRefusedLogon=\n", false, ""},
      {"RetryRefusedLogon=no\n", false, ""},
      {"retryrefusedlogon = YES\n", true, ""},
      {"RetryRefusedLogon=yes\nRetryRefusedLogon=No\n", false, ""},
      {"RetryRefusedLogon=1\n", false,
       "Error 1082: Invalid RetryRefusedLogon 1 in Kestrovan.ini found..."},
      {"RetryRefusedLogon=yes please\n", false,
       "Error 1082: Invalid RetryRefusedLogon yes please in Kestrovan.ini found..."},
  };
  for (const Row& row : rows) {
    Settings settings;
    EXPECT_EQ(parse_settings(row.settings, settings).value_or(""), row.error) << row.settings;
    EXPECT_EQ(settings.retry_refused_logon, row.retry) << row.settings;
  }
}

TEST(Settings, PrtgChannelExtras) {
  struct Row {
    std::string settings;
    bool extras;
    std::string error;
  };
  // 1 or yes turns the extras on and 0 or no turns them off, in any case; any other value, even
  // "2" or "1 on", gives Error 1100.
  const Row rows[] = {
      {"", false, ""},
      {"PrtgChannelExtras=\n", false, ""},
      {"PrtgChannelExtras=0\n", false, ""},
      {"PrtgChannelExtras=No\n", false, ""},
      {"PrtgChannelExtras=1\n", true, ""},
      {"prtgchannelextras = YES\r\n", true, ""},
      {"PrtgChannelExtras=1\nPrtgChannelExtras=0\n", false, ""},
      {"# PrtgChannelExtras=1\n", false, ""},
      {"PrtgChannelExtras=2\n", false,
       "Error 1100: Invalid PrtgChannelExtras 2 in Kestrovan.ini found..."},
      {"PrtgChannelExtras=1 on\n", false,
       "Error 1100: Invalid PrtgChannelExtras 1 on in Kestrovan.ini found..."},
  };
  for (const Row& row : rows) {
    Settings settings;
    EXPECT_EQ(parse_settings(row.settings, settings).value_or(""), row.error) << row.settings;
    EXPECT_EQ(settings.prtg_channel_extras, row.extras) << row.settings;
  }
}

TEST(Settings, Credentials) {
  struct Row {
    std::string settings;
    CredentialSource source;
    std::string error;
  };
  // The three sources match in any case and may be quoted; near spellings such as "prtg" or one
  // with an underscore are refused with Error 1110.
  const Row rows[] = {
      {"", CredentialSource::kProfile, ""},
      {"Credentials=\n", CredentialSource::kProfile, ""},
      {"Credentials=profile\n", CredentialSource::kProfile, ""},
      {"credentials = PRTG-Windows\r\n", CredentialSource::kPrtgWindows, ""},
      {"Credentials=prtg-windows\n", CredentialSource::kPrtgWindows, ""},
      {"CREDENTIALS=Prtg-Linux\n", CredentialSource::kPrtgLinux, ""},
      {"Credentials=\"prtg-linux\"\n", CredentialSource::kPrtgLinux, ""},
      {"Credentials=prtg-linux\nCredentials=profile\n", CredentialSource::kProfile, ""},
      {"# Credentials=prtg-linux\n", CredentialSource::kProfile, ""},
      {"Credentials=prtg\n", CredentialSource::kProfile,
       "Error 1110: Invalid Credentials prtg in Kestrovan.ini found..."},
      {"Credentials=prtg_windows\n", CredentialSource::kProfile,
       "Error 1110: Invalid Credentials prtg_windows in Kestrovan.ini found..."},
      {"Credentials=prtg-windows prtg-linux\n", CredentialSource::kProfile,
       "Error 1110: Invalid Credentials prtg-windows prtg-linux in Kestrovan.ini found..."},
  };
  for (const Row& row : rows) {
    Settings settings;
    EXPECT_EQ(parse_settings(row.settings, settings).value_or(""), row.error) << row.settings;
    EXPECT_EQ(settings.credentials, row.source) << row.settings;
  }
}

TEST(Settings, ByteOrderMarkIsSkipped) {
  Settings settings;
  // These three bytes are the UTF-8 byte-order mark; if they were not skipped, the first name
  // would not match HostKind.
  EXPECT_FALSE(parse_settings("\xEF\xBB\xBFHostKind=Quendar\n", settings));
  EXPECT_EQ(settings.host, HostKind::kQuendar);
}

// Old Mac editors and text cut from a web page end lines with a CR alone:
// every setting must still count, whatever the line ends, also mixed.
TEST(Settings, EveryLineEndCounts) {
  const std::string lines[] = {"# remark",
                               "HostKind=Quendar",
                               "Timeout=55",
                               "Parallel=8",
                               "PrtgChannelExtras=1",
                               "RetryRefusedLogon=yes",
                               "RfcLibrary=librfc32.dll",
                               "Credentials=prtg-linux"};
  // "\n\r" is an LF followed by a lone CR, so an empty line follows every setting line and must
  // count as a blank line.
  for (const std::string end : {"\n", "\r\n", "\r", "\n\r"}) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    Settings settings;
    EXPECT_FALSE(parse_settings(text, settings));
    EXPECT_EQ(settings.host, HostKind::kQuendar);
    EXPECT_EQ(settings.timeout_seconds, 55u);
    EXPECT_EQ(settings.parallel, 8u);
    EXPECT_TRUE(settings.prtg_channel_extras);
    EXPECT_TRUE(settings.retry_refused_logon);
    EXPECT_EQ(settings.rfc_library, "librfc32.dll");
    EXPECT_EQ(settings.credentials, CredentialSource::kPrtgLinux);
  }
  Settings mixed;
  // The line ends are mixed in one text; the last line, "Timeout=" ended by a lone CR, turns the
  // 55 from the first line back to 0, because the last line of a name counts even when it is
  // empty.
  EXPECT_FALSE(parse_settings("Timeout=55\rParallel=4\r\nHostKind=Vornelk\nTimeout=\r", mixed));
  EXPECT_EQ(mixed.timeout_seconds, 0u);
  EXPECT_EQ(mixed.parallel, 4u);
  EXPECT_EQ(mixed.host, HostKind::kVornelk);
}

TEST(Settings, FileBesideTheExecutable) {
  // The file sits in the executable's folder, and a bare program name without a folder gives just
  // Kestrovan.ini.
  EXPECT_EQ(settings_path("/opt/kestrovan/bin/Kestrovan"), "/opt/kestrovan/bin/Kestrovan.ini");
  EXPECT_EQ(settings_path("Kestrovan"), "Kestrovan.ini");
}

}  // namespace
}  // namespace kestrovan
