/*
 * Checks the connect string's layout and its refusals against one destination-file plan built by
 * plan(). Row tables change one member of a fresh plan through a pointer to member, then check the
 * message's start, that the value never appears in it and which remedy it offers.
 */
#include "rfc/classic/connect_string.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

LogonPlan plan() {
  LogonPlan p;
  p.profile_name = "PRD.P00";
  p.route = LogonRoute::kDestinationFile;
  p.file.name = "SapRfc.BIN";
  p.destination = "BIN";
  p.client = "100";
  p.user = "ABC";
  p.password = "Geheim99";
  return p;
}

TEST(ConnectString, UnpaddedAndUnquoted) {
  EXPECT_EQ(make_connect_string(plan()), "CLIENT=100 USER=ABC PASSWD=Geheim99 LANG=D DEST=BIN");
  EXPECT_FALSE(connect_string_fault(plan()));
  LogonPlan printable = plan();
  // Every printable ASCII punctuation mark except the blank, '=' and the two quotes, all of which
  // must pass.
  printable.password = "!#$%&()*+,-./:;<>?@[\\]^_`{|}~";
  EXPECT_FALSE(connect_string_fault(printable));
}

// A value the string cannot carry is refused before the logon, naming the
// field and the profile, never the value.
TEST(ConnectString, ValuesItCannotCarry) {
  struct Row {
    // A pointer to member lets one row set any string field of a fresh plan.
    std::string LogonPlan::*field;
    const char* name;
    std::string value;
  };
  // The password rows each hold one kind of refused character: blank with '=', '=', single quote,
  // double quote, tab and 0x7f; the last three rows cover the other fields.
  const Row rows[] = {
      {&LogonPlan::password, "PASSWD", "x USER=Secret7"},
      {&LogonPlan::password, "PASSWD", "pa=ss"},
      {&LogonPlan::password, "PASSWD", "it's"},
      {&LogonPlan::password, "PASSWD", "say\"so"},
      {&LogonPlan::password, "PASSWD", "tab\there"},
      {&LogonPlan::password, "PASSWD", "del\x7f"},
      {&LogonPlan::user, "USER", "MON ITOR"},
      {&LogonPlan::client, "CLIENT", "1=0"},
      {&LogonPlan::destination, "DEST", "B'N"},
  };
  for (const Row& row : rows) {
    LogonPlan p = plan();
    p.*row.field = row.value;
    Failure fault = connect_string_fault(p);
    ASSERT_TRUE(fault) << row.value;
    EXPECT_EQ(fault->rfind("Error 1062: Logon through SapRfc.BIN refused: " +
                               std::string(row.name) + " in Profile PRD.P00 holds ",
                           0),
              0u)
        << *fault;
    // The value must appear nowhere in the message, so a refused password is never shown.
    EXPECT_EQ(fault->find(row.value), std::string::npos) << *fault;
    const bool password = std::string(row.name) == "PASSWD";
    // Only a PASSWD refusal offers "choose another password"; every row is offered removing or
    // renaming the file.
    EXPECT_EQ(fault->find("choose another password") != std::string::npos, password) << *fault;
    EXPECT_NE(fault->find("remove or rename SapRfc.BIN"), std::string::npos) << *fault;
  }
}

// User and password from PRTG: the message names the variable instead of
// the profile.
TEST(ConnectString, ValuesFromPrtgNameTheirVariable) {
  struct Row {
    CredentialSource source;
    std::string LogonPlan::*field;
    const char* named;
  };
  // The last row shows CLIENT still naming the profile when the credentials come from PRTG.
  const Row rows[] = {
      {CredentialSource::kPrtgWindows, &LogonPlan::password, "PASSWD from prtg_windowspassword"},
      {CredentialSource::kPrtgLinux, &LogonPlan::password, "PASSWD from prtg_linuxpassword"},
      {CredentialSource::kPrtgWindows, &LogonPlan::user, "USER from prtg_windowsuser"},
      {CredentialSource::kPrtgWindows, &LogonPlan::client, "CLIENT in Profile PRD.P00"},
  };
  for (const Row& row : rows) {
    LogonPlan p = plan();
    p.credentials = row.source;
    // "a b" fails only through its blank, so each row is refused for exactly the field it sets.
    p.*row.field = "a b";
    // value_or("") turns a missing refusal into an empty string, whose rfind then fails the check
    // instead of reading an empty optional.
    EXPECT_EQ(connect_string_fault(p).value_or("").rfind(
                  "Error 1062: Logon through SapRfc.BIN refused: " + std::string(row.named) +
                      " holds a blank, '=', a quote or a control character; ",
                  0),
              0u)
        << connect_string_fault(p).value_or("");
  }
}

}  // namespace
}  // namespace kestrovan
