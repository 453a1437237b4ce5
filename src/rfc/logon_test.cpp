/*
 * Tests the logon layer against the simulated RFC library of SimulatedSystems. make_logon_texts
 * turns a profile and run options into the padded texts a classic logon passes, and
 * per_destination_ini_name admits only plain names. log_on opens a session either through logon
 * options or by copying a per-destination file into SapRfc.ini under the SapRfc.lck lock. Each
 * log_on call reports a failure met before any logon through its Failure argument, and several
 * tests check that such a failure leaves no SapRfc.ini and no trace file behind.
 */
#include "rfc/logon.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_lock.h"
#include "rfcsim.h"
#include "support/simulated_systems.h"

namespace kestrovan {
namespace {

using namespace std::string_literals;

// A profile for a direct host logon to system number 02 on sapbin01 in client 100; each test
// changes single fields of it.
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

TEST(LogonTexts, PaddingModeAndSystemNumber) {
  LogonTexts texts = make_logon_texts(parameters(), parse_run_options(""));
  // The user is padded with blanks to 12 characters and the password to 10: "ABC" gets nine blanks
  // and "Geheim99" gets two.
  EXPECT_EQ(texts.user, "ABC         ");
  EXPECT_EQ(texts.password, "Geheim99  ");
  EXPECT_FALSE(texts.cpic);
  EXPECT_EQ(texts.sysnr, 2);

  ConnectionParameters p = parameters();
  p.user = "VERYLONGUSER1";
  p.password = "0123456789AB";
  p.mode = "R/2";
  p.sysnr = " -7x";
  texts = make_logon_texts(p, parse_run_options(""));
  // Longer values pass whole and are never cut: the 13-character user and the 12-character
  // password stay as given.
  EXPECT_EQ(texts.user, "VERYLONGUSER1");
  EXPECT_EQ(texts.password, "0123456789AB");
  EXPECT_TRUE(texts.cpic);
  // The leading blank is skipped, the sign and digits are taken and the trailing x is ignored,
  // giving -7.
  EXPECT_EQ(texts.sysnr, -7);

  struct Row {
    std::string mode, sysnr;
    bool cpic;
    int number;
  };
  // Only "R/2" exactly as written selects the gateway; lower case or a trailing blank falls back
  // to a host logon. An empty or non-numeric number gives 0, and a number beyond int stops at
  // 2147483647.
  const Row rows[] = {{"r/2", "", false, 0},
                      {"R/2 ", "ab", false, 0},
                      {"R/3", "99999999999999999999", false, 2147483647}};
  for (const Row& row : rows) {
    p.mode = row.mode;
    p.sysnr = row.sysnr;
    texts = make_logon_texts(p, parse_run_options(""));
    EXPECT_EQ(texts.cpic, row.cpic) << row.mode;
    EXPECT_EQ(texts.sysnr, row.number) << row.sysnr;
  }
}

TEST(LogonTexts, HostAndNumberOverrides) {
  struct Row {
    std::string options, host;
    int sysnr;
  };
  // The options override the profile's host and number, with keywords in either case, and a value
  // ends at a blank or comma ("07 y" gives 7). An empty HOST= gives an empty host, but an empty
  // NO= gives 0 rather than keeping the profile's 2.
  const Row rows[] = {
      {"", "sapbin01", 2},
      {"x,HOST=SapOther,NO=07 y", "SapOther", 7},
      {",host=lower ,no=5", "lower", 5},
      {",HOST=", "", 2},
      {",NO=", "sapbin01", 0},
  };
  for (const Row& row : rows) {
    LogonTexts texts = make_logon_texts(parameters(), parse_run_options(row.options));
    EXPECT_EQ(texts.hostname, row.host) << row.options;
    EXPECT_EQ(texts.sysnr, row.sysnr) << row.options;
  }
}

TEST(PerDestinationIni, OnlyPlainFileNames) {
  EXPECT_EQ(per_destination_ini_name("BIN"), "SapRfc.BIN");
  // Path separators, a drive colon, two dots or an empty name give no file name, so a destination
  // cannot name a file outside the working folder.
  for (const char* unsafe : {"..", "../etc/passwd", "a/b", "a\\b", "C:x", "", "x..y"}) {
    EXPECT_EQ(per_destination_ini_name(unsafe), "") << unsafe;
  }
}

// A per-destination file that would be SapRfc.ini itself (Windows drops
// trailing dots and blanks from names) is none: copying it would empty it.
TEST(PerDestinationIni, NeverAFileTheSensorWritesItself) {
  for (const char* itself :
       {"ini", "INI", "Ini", "ini.", "ini ", "INI. .", "ini..", "lck", "LCK", "Lck.", "lck "}) {
    // Any case and trailing dots or blanks still name SapRfc.ini or SapRfc.lck, so each is
    // refused; the names merely close to them below are accepted.
    EXPECT_EQ(per_destination_ini_name(itself), "") << itself;
  }
  for (const char* other : {"ini1", "xini", "in", "ini.x", "INIT", "lck1", "LCKX"}) {
    EXPECT_EQ(per_destination_ini_name(other), "SapRfc."s + other) << other;
  }
}

// Shared by the calls whose pre-logon failure these tests do not inspect.
Failure no_failure;

class Logon : public testing_support::SimulatedSystems {
 protected:
  std::unique_ptr<SapSession> open_session(const ConnectionParameters& p, const RunOptions& options,
                                           const Announce& announce, const std::string& profile,
                                           Failure& before_logon) {
    // Every session logs on through the library bound for this test, so it reaches only the
    // simulated systems.
    return log_on(*library, p, options, announce, profile, before_logon);
  }

  std::unique_ptr<RfcLibrary> library = bound_rfc_library();
};

TEST_F(Logon, ThroughLogonOptions) {
  // Standard output is captured to show that a logon through options prints nothing.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(
      open_session(parameters(), parse_run_options(""), nullptr, "PRD.P00", no_failure)->is_open());
  // An R/2 profile logs on through the gateway, so the cleared host name does not stop it.
  ConnectionParameters cpic = parameters();
  cpic.mode = "R/2";
  cpic.hostname.clear();
  EXPECT_TRUE(open_session(cpic, parse_run_options(""), nullptr, "PRD.P00", no_failure)->is_open());
  // Changing the system number from 2 to 3 leaves the session unopened.
  EXPECT_FALSE(
      open_session(parameters(), parse_run_options(",NO=3"), nullptr, "PRD.P00", no_failure)
          ->is_open());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // No SapRfc.ini is written on this route, and a count of 0 shows that each session, destroyed as
  // a temporary, closed its connection.
  EXPECT_FALSE(exists("SapRfc.ini"));
  EXPECT_EQ(rfcsim::open_connection_count(), 0u);
}

TEST_F(Logon, ThroughPerDestinationIni) {
  const std::string ini = "DEST=BIN\r\nTYPE=A\r\nASHOST=sapbin01\r\nSYSNR=02\r\n\x1a\0end"s;
  write("SapRfc.BIN", ini);
  // The stale SapRfc.ini must end up byte for byte equal to SapRfc.BIN, including the trailing
  // control byte and zero.
  write("SapRfc.ini", "old content that is replaced");
  for (bool progress : {false, true}) {
    std::string announced;
    Announce announce;
    // The Announce stays empty unless progress is wanted, and an empty one produces no progress
    // line.
    if (progress) announce = [&](const std::string& text) { announced += text; };
    EXPECT_TRUE(open_session(parameters(), parse_run_options(""), announce, "PRD.P00", no_failure)
                    ->is_open());
    // Without progress lines standard output carries the document alone.
    EXPECT_EQ(announced, progress ? "* SapRfc.Ini.......: BIN<\n" : "");
    // The copy is made again on each pass, so both passes see the whole file.
    EXPECT_EQ(read("SapRfc.ini"), ini);
  }
}

TEST_F(Logon, EmptyPerDestinationIniGivesAnEmptyCopy) {
  // An empty file still counts as a per-destination file: it is copied as an empty SapRfc.ini, and
  // the logon, given no parameters, does not open.
  write("SapRfc.BIN", "");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(
      open_session(parameters(), parse_run_options(""), nullptr, "PRD.P00", no_failure)->is_open());
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(exists("SapRfc.ini"));
  EXPECT_EQ(read("SapRfc.ini"), "");
}

// A lock file another sensor holds, and never gives back, ends the wait
// after its bound with a message: no logon, SapRfc.ini not written.
TEST_F(Logon, LockHeldByAnotherSensorEndsTheWaitAfterItsBound) {
  using namespace std::chrono_literals;
  write("SapRfc.BIN", "DEST=BIN\r\nASHOST=sapbin01\r\nSYSNR=02\r\n");
  // A second lock holder in this process stands in for another sensor; it takes the lock with no
  // wait.
  platform::FileLock other;
  std::string reason;
  ASSERT_EQ(other.acquire("SapRfc.lck", 0ms, reason), platform::FileLock::Result::kHeld);
  // The bound is cut to 200 ms to keep the test short, and it is restored right after the call,
  // before any assertion could return early and leave it short for later tests.
  set_sap_rfc_lock_wait(200ms);
  Failure before_logon;
  const auto begun = std::chrono::steady_clock::now();
  std::unique_ptr<SapSession> session =
      open_session(parameters(), parse_run_options(""), nullptr, "PRD.P00", before_logon);
  const auto waited = std::chrono::steady_clock::now() - begun;
  set_sap_rfc_lock_wait(std::chrono::seconds(kSapRfcLockWaitSeconds));
  EXPECT_FALSE(session->is_open());
  ASSERT_TRUE(before_logon);
  // The message gives whole seconds waited, so a wait of 200 ms reads as 0 s.
  EXPECT_EQ(before_logon->rfind("Error 1060: SapRfc.ini held by another logon for 0 s", 0), 0u)
      << *before_logon;
  EXPECT_GE(waited, 200ms);
  EXPECT_FALSE(exists("SapRfc.ini"));

  // Given back, the next logon takes the lock and logs on.
  other.release();
  // The same Failure is reused; a successful logon clears it.
  EXPECT_TRUE(open_session(parameters(), parse_run_options(""), nullptr, "PRD.P00", before_logon)
                  ->is_open());
  EXPECT_FALSE(before_logon);
}

TEST_F(Logon, UnusableLockFileOrValueTheConnectStringCannotCarryMeansNoLogon) {
  write("SapRfc.BIN", "DEST=BIN\r\nASHOST=sapbin01\r\nSYSNR=02\r\n");
  // A symbolic link at the lock file's name is refused with Error 1061, and the file it points to
  // is never created.
  std::filesystem::create_symlink("elsewhere", "SapRfc.lck");
  Failure before_logon;
  EXPECT_FALSE(open_session(parameters(), parse_run_options(""), nullptr, "PRD.P00", before_logon)
                   ->is_open());
  ASSERT_TRUE(before_logon);
  EXPECT_EQ(before_logon->rfind("Error 1061: Lock file SapRfc.lck cannot be used (", 0), 0u)
      << *before_logon;
  EXPECT_FALSE(exists("elsewhere"));
  std::filesystem::remove("SapRfc.lck");

  ConnectionParameters p = parameters();
  // A password holding a blank and a keyword cannot be carried in the connect string, so it is
  // refused with Error 1062 before SapRfc.ini or a trace file is written.
  p.password = "x USER=Secret7";
  EXPECT_FALSE(open_session(p, parse_run_options(""), nullptr, "PRD.P00", before_logon)->is_open());
  ASSERT_TRUE(before_logon);
  EXPECT_EQ(before_logon->rfind("Error 1062: ", 0), 0u) << *before_logon;
  EXPECT_FALSE(exists("SapRfc.ini"));
  EXPECT_FALSE(exists("Dev_Rfc.Trc"));
}

}  // namespace
}  // namespace kestrovan
