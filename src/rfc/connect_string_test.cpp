/*
 * Tests the connect string built from profile parameters. Plain fields are joined unpadded and
 * unquoted, and printable punctuation in a password is accepted. Each value the string cannot
 * carry is refused with Error 1062, naming the field, the profile and the file, never the value.
 */
#include "rfc/connect_string.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

// Baseline parameters in which every value fits the connect string; each row below changes one
// field of a fresh copy.
ConnectionParameters parameters() {
  ConnectionParameters p;
  p.destination = "BIN";
  p.client = "100";
  p.user = "ABC";
  p.password = "Geheim99";
  return p;
}

TEST(ConnectString, UnpaddedAndUnquoted) {
  EXPECT_EQ(make_connect_string(parameters()),
            "CLIENT=100 USER=ABC PASSWD=Geheim99 LANG=D DEST=BIN");
  EXPECT_FALSE(connect_string_fault(parameters(), "PRD.P00", "SapRfc.BIN"));
  ConnectionParameters printable = parameters();
  printable.password = "!#$%&()*+,-./:;<>?@[\\]^_`{|}~";
  EXPECT_FALSE(connect_string_fault(printable, "PRD.P00", "SapRfc.BIN"));
}

// A value the string cannot carry is refused before the logon, naming the
// field and the profile, never the value.
TEST(ConnectString, ValuesItCannotCarry) {
  struct Row {
    // A pointer to member lets one row table set any of the four string fields through
    // `p.*row.field`.
    std::string ConnectionParameters::*field;
    const char* name;
    std::string value;
  };
  const Row rows[] = {
      {&ConnectionParameters::password, "PASSWD", "x USER=Secret7"},
      {&ConnectionParameters::password, "PASSWD", "pa=ss"},
      {&ConnectionParameters::password, "PASSWD", "it's"},
      {&ConnectionParameters::password, "PASSWD", "say\"so"},
      {&ConnectionParameters::password, "PASSWD", "tab\there"},
      {&ConnectionParameters::password, "PASSWD", "del\x7f"},
      {&ConnectionParameters::user, "USER", "MON ITOR"},
      {&ConnectionParameters::client, "CLIENT", "1=0"},
      {&ConnectionParameters::destination, "DEST", "B'N"},
  };
  for (const Row& row : rows) {
    ConnectionParameters p = parameters();
    p.*row.field = row.value;
    Failure fault = connect_string_fault(p, "PRD.P00", "SapRfc.BIN");
    ASSERT_TRUE(fault) << row.value;
    EXPECT_EQ(fault->rfind("Error 1062: Logon through SapRfc.BIN refused: " +
                               std::string(row.name) + " in Profile PRD.P00 holds ",
                           0),
              0u)
        << *fault;
    // The refused value must not appear anywhere in the message, so a password given as a row
    // value never reaches the text.
    EXPECT_EQ(fault->find(row.value), std::string::npos) << *fault;
    const bool password = std::string(row.name) == "PASSWD";
    // Only a PASSWD fault asks for another password; every fault suggests removing or renaming the
    // per-destination file.
    EXPECT_EQ(fault->find("choose another password") != std::string::npos, password) << *fault;
    EXPECT_NE(fault->find("remove or rename SapRfc.BIN"), std::string::npos) << *fault;
  }
}

}  // namespace
}  // namespace kestrovan
