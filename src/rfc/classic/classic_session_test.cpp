// The classic session through the built-in library: logons with logon
// options and through a per-destination file (SapRfc.ini and its lock), and
// the library's review of a plan.
#include "rfc/classic/classic_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/file_lock.h"
#include "rfc/classic/sap_rfc_ini.h"
#include "rfcsim.h"
#include "support/simulated_systems.h"

namespace kestrovan {
namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;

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

class ClassicSessionTest : public testing_support::SimulatedSystems {
 protected:
  LogonPlan plan(ConnectionParameters p = parameters(), const std::string& options = "") {
    return plan_logon(p, parse_run_options(options), "PRD.P00");
  }

  // Logs on as the run does after the review; the session, open or not.
  std::unique_ptr<SapSession> log_on(const LogonPlan& plan, Failure& before_logon) {
    std::unique_ptr<SapSession> session = library->new_session(parse_run_options(""));
    before_logon = session->log_on(plan, waits);
    return session;
  }

  WaitBudget waits{std::chrono::milliseconds(200)};

  std::unique_ptr<RfcLibrary> library = classic_rfc_library();
  Failure before_logon;
};

// The trace file is one for every session of the process: in a parallel
// global run its last line may be another session's, holding that one's
// password. No session's hint shows a password of a session alive.
TEST_F(ClassicSessionTest, TheTraceHintWithholdsEveryLiveSessionsPassword) {
  ConnectionParameters other = parameters();
  other.destination = "OTH";
  other.password = "Other777";
  const LogonPlan own_plan = plan();
  const LogonPlan other_plan = plan(other);
  std::unique_ptr<SapSession> own = log_on(own_plan, before_logon);
  {
    std::unique_ptr<SapSession> another = log_on(other_plan, before_logon);
    std::ofstream("Dev_Rfc.Trc") << "ERROR       password 'Other777' incorrect\n";
    EXPECT_EQ(own->failure_hint().find("Other777"), std::string::npos) << own->failure_hint();
  }
  // Once that session is gone, its password is no longer looked for.
  std::ofstream("Dev_Rfc.Trc") << "ERROR       partner not reached\n";
  EXPECT_EQ(own->failure_hint(), " - partner not reached");
}

TEST_F(ClassicSessionTest, ThroughLogonOptions) {
  ConnectionParameters cpic = parameters();
  cpic.mode = "R/2";
  cpic.hostname.clear();
  for (const LogonPlan& p : {plan(), plan(cpic)}) {
    EXPECT_FALSE(library->review(p).stop);
    EXPECT_TRUE(log_on(p, before_logon)->is_open());
    EXPECT_FALSE(before_logon);
  }
  std::unique_ptr<SapSession> elsewhere = log_on(plan(parameters(), ",NO=3"), before_logon);
  EXPECT_FALSE(elsewhere->is_open());
  EXPECT_FALSE(before_logon);
  EXPECT_FALSE(exists("SapRfc.ini"));
}

TEST_F(ClassicSessionTest, ThroughPerDestinationIni) {
  const std::string ini = "DEST=BIN\r\nTYPE=A\r\nASHOST=sapbin01\r\nSYSNR=02\r\n\x1a\0end"s;
  write("SapRfc.BIN", ini);
  write("SapRfc.ini", "old content that is replaced");
  const LogonPlan p = plan();
  EXPECT_EQ(library->review(p).file_use, "copied to SapRfc.ini; the logon goes through RfcOpenEx");
  EXPECT_TRUE(log_on(p, before_logon)->is_open());
  EXPECT_FALSE(before_logon);
  EXPECT_EQ(read("SapRfc.ini"), ini);
}

TEST_F(ClassicSessionTest, EmptyPerDestinationIniGivesAnEmptyCopy) {
  write("SapRfc.BIN", "");
  EXPECT_FALSE(log_on(plan(), before_logon)->is_open());
  EXPECT_FALSE(before_logon);
  EXPECT_TRUE(exists("SapRfc.ini"));
  EXPECT_EQ(read("SapRfc.ini"), "");
}

// A lock file another sensor holds, and never gives back, ends the wait
// when the run's wait budget runs out: no logon, SapRfc.ini not written.
// A spent budget fails the next wait at once; a free lock is still taken.
TEST_F(ClassicSessionTest, LockHeldByAnotherSensorEndsTheWaitWithTheRunsBudget) {
  write("SapRfc.BIN", "DEST=BIN\r\nASHOST=sapbin01\r\nSYSNR=02\r\n");
  platform::FileLock other;
  std::string reason;
  ASSERT_EQ(other.acquire("SapRfc.lck", 0ms, reason), platform::FileLock::Result::kHeld);
  auto begun = std::chrono::steady_clock::now();
  std::unique_ptr<SapSession> session = log_on(plan(), before_logon);
  EXPECT_GE(std::chrono::steady_clock::now() - begun, 200ms);
  EXPECT_FALSE(session->is_open());
  ASSERT_TRUE(before_logon);
  EXPECT_EQ(*before_logon,
            "Error 1060: SapRfc.ini held by another logon past the run's wait for locks (0 s in "
            "all; lock file SapRfc.lck); no logon through SapRfc.BIN...");
  EXPECT_FALSE(exists("SapRfc.ini"));

  begun = std::chrono::steady_clock::now();
  EXPECT_FALSE(log_on(plan(), before_logon)->is_open());
  EXPECT_LT(std::chrono::steady_clock::now() - begun, 100ms);
  EXPECT_TRUE(before_logon);

  // Given back, the next logon takes the lock and logs on.
  other.release();
  EXPECT_TRUE(log_on(plan(), before_logon)->is_open());
  EXPECT_FALSE(before_logon);
}

TEST_F(ClassicSessionTest, UnusableLockFileMeansNoLogon) {
  write("SapRfc.BIN", "DEST=BIN\r\nASHOST=sapbin01\r\nSYSNR=02\r\n");
  std::filesystem::create_symlink("elsewhere", "SapRfc.lck");
  EXPECT_FALSE(log_on(plan(), before_logon)->is_open());
  ASSERT_TRUE(before_logon);
  EXPECT_EQ(before_logon->rfind("Error 1061: Lock file SapRfc.lck cannot be used (", 0), 0u)
      << *before_logon;
  EXPECT_FALSE(exists("elsewhere"));
  EXPECT_FALSE(exists("SapRfc.ini"));
}

// A value the connect string cannot carry stops the plan in the review;
// without a per-destination file the same value goes through logon options.
TEST_F(ClassicSessionTest, ReviewStopsWhatTheConnectStringCannotCarry) {
  ConnectionParameters p = parameters();
  p.password = "x USER=Secret7";
  EXPECT_FALSE(library->review(plan(p)).stop);
  write("SapRfc.BIN", "DEST=BIN\r\nASHOST=sapbin01\r\nSYSNR=02\r\n");
  p.password = "x USER=Secret7";
  Failure stop = library->review(plan(p)).stop;
  ASSERT_TRUE(stop);
  EXPECT_EQ(
      stop->rfind("Error 1062: Logon through SapRfc.BIN refused: PASSWD in Profile PRD.P00", 0), 0u)
      << *stop;
  EXPECT_FALSE(library->review(plan(p)).refusal);
}

}  // namespace
}  // namespace kestrovan
