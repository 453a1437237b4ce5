#include "rfc/logon_plan.h"

#include <gtest/gtest.h>

#include "support/test_directory.h"

namespace kestrovan {
namespace {

using namespace std::string_literals;
using testing_support::TestDirectory;

ConnectionParameters parameters() {
  ConnectionParameters p;
  p.destination = "BIN";
  p.client = "100";
  p.user = "ABC";
  p.password = "Geheim99";
  p.language = "E";
  p.mode = "R/3";
  p.hostname = "sapbin01";
  p.sysnr = "02";
  p.gwhost = "sapgw01";
  p.gwservice = "sapgw00";
  return p;
}

using LogonPlanTest = TestDirectory;

// Each plan says where its logon goes, and the refusal memory's target and
// --check's text say the same, the target as every release has written it (stored records must
// keep matching), the text with the two digits the NetWeaver logon gets.
TEST_F(LogonPlanTest, RouteTargetAndText) {
  struct Row {
    const char* what;
    std::string mode, sysnr, options;
    LogonRoute route;
    std::string target, text;
  };
  const Row rows[] = {
      {"host", "R/3", "02", "", LogonRoute::kHost, "host sapbin01, system number 2",
       "host sapbin01, system number 02, client 100"},
      {"overrides", "R/3", "02", "x,HOST=SapOther,NO=07 y", LogonRoute::kHost,
       "host SapOther, system number 7", "host SapOther, system number 07, client 100"},
      {"lower-case keywords", "R/3", "02", ",host=lower ,no=5", LogonRoute::kHost,
       "host lower, system number 5", "host lower, system number 05, client 100"},
      {"no host", "R/3", "02", ",HOST=", LogonRoute::kHost, "host , system number 2",
       "host , system number 02, client 100"},
      {"no number", "R/3", "02", ",NO=", LogonRoute::kHost, "host sapbin01, system number 0",
       "host sapbin01, system number 00, client 100"},
      {"a number as atoi reads it", "R/3", " -7x", "", LogonRoute::kHost,
       "host sapbin01, system number -7", "host sapbin01, system number -7, client 100"},
      {"a number beyond int", "R/3", "99999999999999999999", "", LogonRoute::kHost,
       "host sapbin01, system number 2147483647",
       "host sapbin01, system number 2147483647, client 100"},
      {"gateway", "R/2", "02", "", LogonRoute::kGateway, "gateway sapgw01, service sapgw00",
       "gateway sapgw01, service sapgw00"},
      {"R/2 only as written", "r/2", "02", "", LogonRoute::kHost, "host sapbin01, system number 2",
       "host sapbin01, system number 02, client 100"},
      {"R/2 with a blank", "R/2 ", "02", "", LogonRoute::kHost, "host sapbin01, system number 2",
       "host sapbin01, system number 02, client 100"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ConnectionParameters p = parameters();
    p.mode = row.mode;
    p.sysnr = row.sysnr;
    LogonPlan plan = plan_logon(p, parse_run_options(row.options), "PRD.P00");
    EXPECT_EQ(plan.route, row.route);
    EXPECT_EQ(logon_target(plan), (LogonTarget{"BIN", row.target, "100", "ABC"}));
    EXPECT_EQ(plan_destination_text(plan), row.text);
    EXPECT_FALSE(plan.failure);
  }
}

// The password moves into the plan: from there on it is held nowhere else.
TEST_F(LogonPlanTest, TakesThePassword) {
  ConnectionParameters p = parameters();
  LogonPlan plan = plan_logon(p, parse_run_options(""), "PRD.P00");
  EXPECT_EQ(plan.password, "Geheim99");
  EXPECT_EQ(p.password, "");
  EXPECT_EQ(plan.user, "ABC");
  EXPECT_EQ(plan.profile_name, "PRD.P00");
}

PrtgCredentials prtg_credentials(std::optional<std::string> user,
                                 std::optional<std::string> password) {
  return take_prtg_credentials(CredentialSource::kPrtgWindows,
                               [&](const std::string& name) -> std::optional<std::string> {
                                 return name == "prtg_windowsuser" ? user : password;
                               });
}

// With credentials from PRTG the plan logs on with PRTG's user and password,
// whatever the profile's Password line held, and everything else as the
// profile says; the same credentials serve every plan of the run.
TEST_F(LogonPlanTest, CredentialsFromPrtg) {
  const PrtgCredentials credentials = prtg_credentials("abc", "Pr7g-Secret");
  for (const char* profile_user : {"", "ABC"}) {
    ConnectionParameters p = parameters();
    p.user = profile_user;
    LogonPlan plan = plan_logon(p, parse_run_options(""), "PRD.P00", credentials);
    EXPECT_FALSE(plan.failure) << *plan.failure;
    EXPECT_EQ(plan.user, "ABC");
    EXPECT_EQ(plan.password, "Pr7g-Secret");
    EXPECT_EQ(p.password, "") << "the profile's password is dropped";
    EXPECT_EQ(plan.client, "100");
    EXPECT_EQ(plan.credentials, CredentialSource::kPrtgWindows);
    EXPECT_EQ(plan_user_variable(plan), "prtg_windowsuser");
    EXPECT_EQ(plan_password_variable(plan), "prtg_windowspassword");
    EXPECT_EQ(logon_target(plan).user, "ABC");
  }
  EXPECT_EQ(credentials.password, "Pr7g-Secret") << "kept for the run's next plan";
  ConnectionParameters p = parameters();
  LogonPlan own = plan_logon(p, parse_run_options(""), "PRD.P00");
  EXPECT_EQ(plan_user_variable(own), "");
  EXPECT_EQ(plan_password_variable(own), "");
}

// PRTG's credentials that cannot be used, or a profile naming another user:
// the plan fails before any logon, and nothing of the password stands in
// its message.
TEST_F(LogonPlanTest, CredentialsFromPrtgThatCannotServe) {
  struct Row {
    std::optional<std::string> user, password;
    std::string profile_user;
    std::string error;
  };
  const Row rows[] = {
      {std::nullopt, std::nullopt, "ABC", "Error 1112: prtg_windowsuser and prtg_windowspassword"},
      {"abc", std::string(41, 'x'), "", "Error 1113: prtg_windowspassword cannot be used"},
      {"other", "Pr7g-Secret", "ABC",
       "Error 1111: User OTHER of prtg_windowsuser differs from User ABC in Profile PRD.P00"},
  };
  for (const Row& row : rows) {
    ConnectionParameters p = parameters();
    p.user = row.profile_user;
    write("SapRfc.BIN", "DEST=BIN\n");
    LogonPlan plan =
        plan_logon(p, parse_run_options(""), "PRD.P00", prtg_credentials(row.user, row.password));
    ASSERT_TRUE(plan.failure) << row.error;
    EXPECT_EQ(plan.failure->rfind(row.error, 0), 0u) << *plan.failure;
    EXPECT_EQ(plan.failure->find("Pr7g-Secret"), std::string::npos);
    EXPECT_EQ(plan.failure->find("Geheim99"), std::string::npos);
  }
}

// The per-destination file is read once, when the plan is made; whatever
// happens to it later changes nothing of the plan.
TEST_F(LogonPlanTest, PerDestinationFileReadOnce) {
  const std::string ini = "DEST=BIN\r\nTYPE=A\r\nASHOST=sapbin01\r\nSYSNR=02\r\n\x1a\0end"s;
  write("SapRfc.BIN", ini);
  ConnectionParameters p = parameters();
  p.mode = "R/2";
  LogonPlan plan = plan_logon(p, parse_run_options(",HOST=x"), "PRD.P00");
  write("SapRfc.BIN", "changed");
  EXPECT_EQ(plan.route, LogonRoute::kDestinationFile);
  EXPECT_EQ(plan.file.name, "SapRfc.BIN");
  EXPECT_EQ(plan.file.content, ini);
  EXPECT_EQ(logon_target(plan).target, "file SapRfc.BIN");
  EXPECT_EQ(plan_destination_text(plan), "SapRfc.BIN");

  // Notepad's "Unicode": read as UTF-8.
  write("SapRfc.BIN", "\xFF\xFE"s + "D\0E\0S\0T\0=\0B\0\xC4\0N\0\n\0"s);
  p = parameters();
  plan = plan_logon(p, parse_run_options(""), "PRD.P00");
  EXPECT_EQ(plan.file.content, "DEST=B\xC3\x84N\n");
}

// Only a regular file counts; a folder at the name leaves the logon direct.
TEST_F(LogonPlanTest, AFolderIsNoPerDestinationFile) {
  std::filesystem::create_directory("SapRfc.BIN");
  ConnectionParameters p = parameters();
  EXPECT_EQ(plan_logon(p, parse_run_options(""), "PRD.P00").route, LogonRoute::kHost);
}

TEST_F(LogonPlanTest, TargetFieldsStayOnOneLine) {
  ConnectionParameters p = parameters();
  p.destination = "B\nN";
  p.hostname = "a\rb";
  LogonTarget target = logon_target(plan_logon(p, parse_run_options(""), "PRD.P00"));
  EXPECT_EQ(target.destination, "B?N");
  EXPECT_EQ(target.target, "host a?b, system number 2");
}

TEST(PerDestinationIni, OnlyPlainFileNames) {
  EXPECT_EQ(per_destination_ini_name("BIN"), "SapRfc.BIN");
  for (const char* unsafe : {"..", "../etc/passwd", "a/b", "a\\b", "C:x", "", "x..y"}) {
    EXPECT_EQ(per_destination_ini_name(unsafe), "") << unsafe;
  }
}

// A per-destination file that would be SapRfc.ini itself (Windows drops
// trailing dots and blanks from names) is none: copying it would empty it.
TEST(PerDestinationIni, NeverAFileTheSensorWritesItself) {
  for (const char* itself :
       {"ini", "INI", "Ini", "ini.", "ini ", "INI. .", "ini..", "lck", "LCK", "Lck.", "lck "}) {
    EXPECT_EQ(per_destination_ini_name(itself), "") << itself;
  }
  for (const char* other : {"ini1", "xini", "in", "ini.x", "INIT", "lck1", "LCKX"}) {
    EXPECT_EQ(per_destination_ini_name(other), "SapRfc."s + other) << other;
  }
}

}  // namespace
}  // namespace kestrovan
