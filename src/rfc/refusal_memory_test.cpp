#include "rfc/refusal_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/pbkdf2.h"
#include "common/secret_text.h"
#include "platform/file_lock.h"
#include "rfc/logon_turns.h"
#include "rfcsim.h"
#include "support/test_directory.h"

namespace kestrovan {
namespace {

using testing_support::TestDirectory;

const std::string kSalt = "0123456789abcdef";

LogonTarget target() { return {"PRD", "host sapprd01, system number 0", "100", "MONITOR"}; }

RefusalRecord record(std::string_view password = "Geheim99") {
  return make_refusal_record(target(), password, "Name or password is incorrect",
                             "2026-05-04 18:40:12", kSalt, 2);
}

// The refusal files that tests/scenarios/refused_logon.scn lays out are the
// sensor's own text for those refusals: the salt is fixed there, the rest is
// what this code writes.
TEST(RefusalMemory, TheScenariosFilesAreWhatTheSensorWrites) {
  const std::string header =
      "# Kestrovan: SAP refused this logon. The sensor does not log on with these\n"
      "# credentials again, so that SAP does not lock the user. Correct the profile\n"
      "# (a changed password, user, client or target logs on at once), or delete\n"
      "# this file to let the next run try the same credentials again.\n"
      "Refused=2026-05-04 18:40:12\n"
      "Reason=Name or password is incorrect (repeat logon): logon to PRD client 100 user "
      "MONITOR refused\n"
      "Destination=PRD\n"
      "Target=host prd, system number 0\n"
      "Client=100\n"
      "User=MONITOR\n"
      "Salt=30313233343536373839616263646566\n"
      "Iterations=1000\n";
  struct Row {
    const char* password;
    const char* digest;
  };
  const Row rows[] = {
      {"Geheim99", "749535907c3c1e2b4e34e79fa21a89c5ca9f80e6715918a86b3953b922b38cc4"},
      {"Falsch11", "de59c978867b2b03679cefbbc0f05a4f0ae72aff78e78d0e2b5d80c1e10faeba"},
  };
  for (const Row& row : rows) {
    RefusalRecord refused = make_refusal_record(
        {"PRD", "host prd, system number 0", "100", "MONITOR"}, row.password,
        "Name or password is incorrect (repeat logon): logon to PRD client 100 user MONITOR "
        "refused",
        "2026-05-04 18:40:12", kSalt, 1000);
    EXPECT_EQ(format_refusal_file(refused), header + "Digest=" + row.digest + "\n") << row.password;
  }
}

TEST(RefusalMemory, SameCredentialsOnlyWhenEverythingMatches) {
  RefusalRecord refused = record();
  EXPECT_TRUE(same_credentials(refused, target(), "Geheim99"));
  EXPECT_FALSE(same_credentials(refused, target(), "Geheim98"));
  EXPECT_FALSE(same_credentials(refused, target(), "geheim99"));
  EXPECT_FALSE(same_credentials(refused, target(), ""));
  std::string LogonTarget::*fields[] = {&LogonTarget::destination, &LogonTarget::target,
                                        &LogonTarget::client, &LogonTarget::user};
  for (auto field : fields) {
    LogonTarget other = target();
    other.*field += "X";
    EXPECT_FALSE(same_credentials(refused, other, "Geheim99")) << other.*field;
  }
}

// The stored form of one password differs with each refusal: the digest is
// salted anew, so it cannot serve as the password itself.
TEST(RefusalMemory, EachRefusalSaltsAnew) {
  RefusalRecord other_salt =
      make_refusal_record(target(), "Geheim99", "", "t", "fedcba9876543210", 2);
  EXPECT_NE(other_salt.digest, record().digest);
  EXPECT_TRUE(same_credentials(other_salt, target(), "Geheim99"));
}

// A library text that repeats the password is withheld whole, not blotted:
// a blot would still show where the password stood and how long it is.
TEST(RefusalMemory, ALibraryTextThatHoldsThePasswordIsWithheld) {
  RefusalRecord refused = make_refusal_record(
      target(), "incorrect", "Name or password is incorrect (repeat logon)", "t", kSalt, 2);
  EXPECT_EQ(refused.reason, kWithheldText);
  EXPECT_EQ(format_refusal_file(refused).find("incorrect"), std::string::npos);
  // Other texts stay, on one line and within the reason's limit.
  refused = make_refusal_record(target(), "Geheim99", "user MON\nrefused " + std::string(300, 'x'),
                                "t", kSalt, 2);
  EXPECT_EQ(refused.reason, "user MON?refused " + std::string(kRefusalReasonLimit - 17, 'x'));
  // A record whose reason was edited beyond the limit is read within it.
  std::string edited = format_refusal_file(refused);
  edited.replace(edited.find("Reason="), 7, "Reason=" + std::string(7000, 'y'));
  ASSERT_TRUE(parse_refusal_file(edited));
  EXPECT_EQ(parse_refusal_file(edited)->front().reason.size(), kRefusalReasonLimit);
  EXPECT_EQ(refusal_stop_message({Remembered::kThisLogon, refused, {}}, "F", "refused")
                .find("refused " + std::string(10, 'x')),
            std::string::npos);
}

class RefusalFiles : public TestDirectory {
 protected:
  void SetUp() override {
    TestDirectory::SetUp();
    rfcsim::reset_library();
    write("SapSim.ini",
          "[PRD]\nashost=sapprd01\nsysnr=0\nclient=100\nuser=MONITOR\npasswd=Geheim99\n");
    parameters.destination = "PRD";
    parameters.client = "100";
    parameters.user = "MONITOR";
    parameters.password = "Geheim99";
    parameters.language = "E";
    parameters.mode = "R/3";
    parameters.hostname = "sapprd01";
    parameters.sysnr = "00";
  }
  void TearDown() override {
    forget_logon_turns();
    EXPECT_EQ(rfcsim::open_connection_count(), 0u);
    rfcsim::reset_library();
    TestDirectory::TearDown();
  }

  // One run's logon as the run drivers take it, in a process of its own
  // (nothing remembered from an earlier logon but the record); the stop
  // message, if any.
  Failure logon(ConnectionParameters p, bool enabled = true, const std::string& options = "",
                bool* opened = nullptr, const std::string& profile = "PRD.P00") {
    forget_logon_turns();
    return logon_in_this_process(p, enabled, options, opened, profile);
  }

  // The same as a further turn of the same process. `note` receives what
  // the document would say of a refusal that was not recorded.
  Failure logon_in_this_process(ConnectionParameters p, bool enabled = true,
                                const std::string& options = "", bool* opened = nullptr,
                                const std::string& profile = "PRD.P00", Failure* note = nullptr,
                                const PrtgCredentials& credentials = {}) {
    RunOptions run_options = parse_run_options(options);
    LogonPlan plan = plan_logon(p, run_options, "PRD.P00", credentials);
    RefusalGuard guard(enabled, profile, plan, waits);
    if (Failure stop = guard.stop_before_logon()) return stop;
    std::unique_ptr<RfcLibrary> library = bound_rfc_library();
    std::unique_ptr<SapSession> session = library->new_session(run_options);
    if (!library->review(plan).refusal) {
      EXPECT_FALSE(session->log_on(plan, waits));
    }
    Failure unrecorded = guard.after_logon(*session);
    if (note) *note = unrecorded;
    if (opened) *opened = session->is_open();
    return std::nullopt;
  }

  WaitBudget waits{std::chrono::seconds(2)};

  ConnectionParameters with_password(const std::string& password) const {
    ConnectionParameters p = parameters;
    p.password = password;
    return p;
  }

  ConnectionParameters parameters;
};

// The whole round: a refusal is remembered, the same credentials are not
// tried again, other credentials are, and a successful logon forgets.
TEST_F(RefusalFiles, RefusalRememberedUntilTheCredentialsChange) {
  EXPECT_FALSE(logon(with_password("Falsch11")));
  ASSERT_TRUE(exists("PRD.P00.refused"));
  std::string file = read("PRD.P00.refused");
  EXPECT_EQ(file.find("Falsch11"), std::string::npos);
  auto records = parse_refusal_file(file);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u);
  const RefusalRecord* refused = &records->front();
  EXPECT_EQ(refused->iterations, kRefusalDigestIterations);
  EXPECT_EQ(refused->salt.size(), kRefusalSaltSize);
  EXPECT_NE(refused->reason.find("Name or password is incorrect"), std::string::npos);

  Failure stop = logon(with_password("Falsch11"));
  ASSERT_TRUE(stop);
  EXPECT_EQ(*stop, "Error 1080: Logon to PRD refused at " + refused->refused_at + " (" +
                       refused->reason +
                       "); not retried, so that SAP does not lock the user: correct the "
                       "profile, or delete PRD.P00.refused");
  EXPECT_EQ(read("PRD.P00.refused"), file) << "a stopped run writes nothing";

  // Another wrong password is tried, refused and replaces the record.
  EXPECT_FALSE(logon(with_password("Falsch22")));
  EXPECT_NE(read("PRD.P00.refused"), file);
  EXPECT_FALSE(logon(with_password("Falsch11"))) << "the older refusal was replaced";
  EXPECT_TRUE(logon(with_password("Falsch11")));

  // The right password logs on and deletes the record.
  bool opened = false;
  EXPECT_FALSE(logon(parameters, true, "", &opened));
  EXPECT_TRUE(opened);
  EXPECT_FALSE(exists("PRD.P00.refused"));
}

TEST_F(RefusalFiles, AnotherTargetOrUserLogsOnAgain) {
  EXPECT_FALSE(logon(with_password("Falsch11")));
  EXPECT_TRUE(logon(with_password("Falsch11")));
  // ,NO= takes the logon elsewhere: not reached, and the record stays.
  EXPECT_FALSE(logon(with_password("Falsch11"), true, ",NO=7"));
  EXPECT_TRUE(exists("PRD.P00.refused"));
  ConnectionParameters other_user = with_password("Falsch11");
  other_user.user = "OTHER";
  EXPECT_FALSE(logon(other_user));
  EXPECT_NE(read("PRD.P00.refused").find("User=OTHER\n"), std::string::npos);
}

TEST_F(RefusalFiles, FailuresOfNetworkOrSystemAreNotRemembered) {
  EXPECT_FALSE(logon(with_password("Falsch11"), true, ",HOST=nowhere"));
  std::filesystem::remove("SapSim.ini");
  rfcsim::reset_library();
  EXPECT_FALSE(logon(with_password("Falsch11")));
  write("SapRfc.PRD", "DEST=OTHER\n");
  EXPECT_FALSE(logon(with_password("Falsch11")));
  EXPECT_FALSE(exists("PRD.P00.refused"));
}

TEST_F(RefusalFiles, UnreadableFilesStopTheLogon) {
  const char* contents[] = {"", "garbage\n", "Refused=today\n"};
  for (const char* content : contents) {
    write("PRD.P00.refused", content);
    Failure stop = logon(parameters);
    ASSERT_TRUE(stop) << content;
    EXPECT_EQ(*stop,
              "Error 1081: Refused logon in PRD.P00.refused cannot be read; no logon, so that "
              "SAP does not lock the user: check the profile, then delete the file");
    EXPECT_EQ(read("PRD.P00.refused"), content);
  }
  std::filesystem::remove("PRD.P00.refused");
  std::filesystem::create_directory("PRD.P00.refused");
  EXPECT_TRUE(logon(parameters));
  std::filesystem::remove("PRD.P00.refused");
  write("PRD.P00.refused", std::string(kRefusalFileLimit + 1, '#'));
  EXPECT_TRUE(logon(parameters));
}

TEST_F(RefusalFiles, DisabledNeitherReadsNorWrites) {
  EXPECT_FALSE(logon(with_password("Falsch11"), false));
  EXPECT_FALSE(exists("PRD.P00.refused"));
  write("PRD.P00.refused", "garbage\n");
  bool opened = false;
  EXPECT_FALSE(logon(parameters, false, "", &opened));
  EXPECT_TRUE(opened);
  EXPECT_EQ(read("PRD.P00.refused"), "garbage\n");
}

// PRTG's credentials, as a run takes them from its environment.
PrtgCredentials from_prtg(const std::string& user, const std::string& password) {
  return take_prtg_credentials(CredentialSource::kPrtgWindows,
                               [&](const std::string& name) -> std::optional<std::string> {
                                 return name == "prtg_windowsuser" ? user : password;
                               });
}

// One profile for two users, one of them through PRTG's credentials: each
// user's refusal has a record of its own, keyed on its password wherever it
// came from, and a success of one user never forgets the other's.
TEST_F(RefusalFiles, EachUserHasARecordOfItsOwn) {
  ConnectionParameters no_user = parameters;
  no_user.user.clear();
  auto as_prtg = [&](const std::string& password, bool* opened = nullptr) {
    forget_logon_turns();
    return logon_in_this_process(no_user, true, "", opened, "PRD.P00", nullptr,
                                 from_prtg("monitor", password));
  };
  ConnectionParameters other = with_password("Geheim99");
  other.user = "OTHER";

  EXPECT_FALSE(as_prtg("Falsch11"));
  EXPECT_FALSE(logon(other));
  const std::string both = read("PRD.P00.refused");
  auto records = parse_refusal_file(both);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0].user, "MONITOR");
  EXPECT_EQ((*records)[1].user, "OTHER");
  EXPECT_EQ(both.find("Falsch11"), std::string::npos);
  EXPECT_EQ(both.find("Geheim99"), std::string::npos);

  // The same password from PRTG again: not tried, and the remedy is PRTG's.
  Failure stop = as_prtg("Falsch11");
  ASSERT_TRUE(stop);
  EXPECT_NE(stop->find("; not retried, so that SAP does not lock the user: correct the password "
                       "in PRTG, or delete PRD.P00.refused"),
            std::string::npos)
      << *stop;
  EXPECT_EQ(read("PRD.P00.refused"), both);

  // PRTG's corrected password logs on and forgets MONITOR's refusal alone.
  bool opened = false;
  EXPECT_FALSE(as_prtg("Geheim99", &opened));
  EXPECT_TRUE(opened);
  records = parse_refusal_file(read("PRD.P00.refused"));
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ(records->front().user, "OTHER");
  EXPECT_EQ(read("PRD.P00.refused"), format_refusal_file((*parse_refusal_file(both))[1]));
  stop = logon(other);
  ASSERT_TRUE(stop);
  EXPECT_NE(stop->find("correct the profile, or delete PRD.P00.refused"), std::string::npos);

  // A success of a user without a record leaves the file as it is.
  const std::string left = read("PRD.P00.refused");
  EXPECT_FALSE(as_prtg("Geheim99", &opened));
  EXPECT_TRUE(opened);
  EXPECT_EQ(read("PRD.P00.refused"), left);
}

// A plan that fails before its logon (here: PRTG's password is missing) is no
// logon: the memory takes no lock and reads nothing, whatever is recorded.
TEST_F(RefusalFiles, APlanThatFailsIsLeftAlone) {
  write("PRD.P00.refused", "garbage\n");
  const LogonPlan plan =
      plan_logon(parameters, parse_run_options(""), "PRD.P00", from_prtg("monitor", ""));
  ASSERT_TRUE(plan.failure);
  RefusalGuard guard(true, "PRD.P00", plan, waits);
  EXPECT_FALSE(guard.stop_before_logon());
  EXPECT_FALSE(exists("PRD.P00.refused.lck"));
}

// A profile folder the sensor may not write to: the run goes on as before.
// A profile folder the sensor may not write: the logon goes on, the
// document says that its refusal was not recorded, and a further turn of
// the same process stops all the same.
TEST_F(RefusalFiles, ARefusalThatCannotBeRecordedIsSaidAndStillRememberedInTheProcess) {
  forget_logon_turns();
  bool opened = true;
  Failure note;
  EXPECT_FALSE(logon_in_this_process(with_password("Falsch11"), true, "", &opened,
                                     "no-such-folder/PRD.P00", &note));
  EXPECT_FALSE(opened);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->rfind(" - the refusal could not be recorded in no-such-folder (", 0), 0u)
      << *note;
  EXPECT_FALSE(std::filesystem::exists("no-such-folder"));
  Failure stop =
      logon_in_this_process(with_password("Falsch11"), true, "", &opened, "no-such-folder/PRD.P00");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->rfind("Error 1080: Logon to PRD refused at ", 0), 0u) << *stop;
  // Another profile with the same credentials for the same target as well.
  stop = logon_in_this_process(with_password("Falsch11"), true, "", &opened, "OTHER.P00");
  ASSERT_TRUE(stop);
  EXPECT_FALSE(exists("OTHER.P00.refused"));
}

// What stands in the way of the lock beside the record stops the logon:
// another logon holding it past the run's wait, a lock file of another
// account, something else at its name.
TEST_F(RefusalFiles, TheRefusalLockStopsTheLogonItCannotTake) {
  using namespace std::chrono_literals;
  platform::FileLock other;
  std::string reason;
  ASSERT_EQ(other.acquire("PRD.P00.refused.lck", 0ms, reason), platform::FileLock::Result::kHeld);
  WaitBudget short_wait(100ms);
  forget_logon_turns();
  LogonPlan plan = plan_logon(parameters, parse_run_options(""), "PRD.P00");
  {
    RefusalGuard guard(true, "PRD.P00", plan, short_wait);
    Failure stop = guard.stop_before_logon();
    ASSERT_TRUE(stop);
    EXPECT_EQ(*stop,
              "Error 1083: Another logon with Profile PRD.P00 held PRD.P00.refused.lck past the "
              "run's wait for locks (0 s in all); no logon, so that SAP does not lock the user...");
  }
  other.release();
  std::filesystem::remove("PRD.P00.refused.lck");
  std::filesystem::create_directory("PRD.P00.refused.lck");
  WaitBudget waits_again(100ms);
  {
    RefusalGuard guard(true, "PRD.P00", plan, waits_again);
    Failure stop = guard.stop_before_logon();
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->rfind("Error 1084: Lock file PRD.P00.refused.lck cannot be used (", 0), 0u)
        << *stop;
  }
  std::filesystem::remove("PRD.P00.refused.lck");
  if (geteuid() != 0) GTEST_SKIP() << "a file of another account needs root";
  write("PRD.P00.refused.lck", "");
  ASSERT_EQ(chown("PRD.P00.refused.lck", 65534, 65534), 0);
  RefusalGuard guard(true, "PRD.P00", plan, waits_again);
  Failure stop = guard.stop_before_logon();
  ASSERT_TRUE(stop);
  EXPECT_NE(stop->find("(it belongs to the account nobody: an administrator deletes it"),
            std::string::npos)
      << *stop;
}

// The lock and the turn are let go once the logon's outcome is recorded, not
// when the run's check of the system ends: another sensor on the profile
// would otherwise wait through it, and use up its run's wait.
TEST_F(RefusalFiles, TheLockIsLetGoOnceTheOutcomeIsRecorded) {
  using namespace std::chrono_literals;
  for (const char* password : {"Geheim99", "Falsch12"}) {
    forget_logon_turns();
    ConnectionParameters p = with_password(password);
    LogonPlan plan = plan_logon(p, parse_run_options(""), "PRD.P00");
    RefusalGuard guard(true, "PRD.P00", plan, waits);
    ASSERT_FALSE(guard.stop_before_logon()) << password;
    std::unique_ptr<RfcLibrary> library = bound_rfc_library();
    std::unique_ptr<SapSession> session = library->new_session(parse_run_options(""));
    session->log_on(plan, waits);
    EXPECT_FALSE(guard.after_logon(*session)) << password;
    platform::FileLock other;
    std::string reason;
    EXPECT_EQ(other.acquire("PRD.P00.refused.lck", 0ms, reason), platform::FileLock::Result::kHeld)
        << password;
    WaitBudget no_wait(0ms);
    LogonTurn turn;
    EXPECT_TRUE(turn.take(logon_target(plan), plan.password, no_wait)) << password;
  }
}

// Turns of one process with the same credentials and target, at once: one
// logon, the others take its refusal.
TEST_F(RefusalFiles, TurnsAtOnceCostOneRefusedLogon) {
  forget_logon_turns();
  rfcsim::reset_library();
  write("SapSim.ini",
        "[PRD]\nashost=sapprd01\nsysnr=0\nclient=100\nuser=MONITOR\n"
        "passwd=Geheim99\nlatency_ms=50\n");
  std::atomic<int> stopped{0};
  std::vector<std::thread> turns;
  for (int i = 0; i < 6; ++i) {
    turns.emplace_back([&, i] {
      if (logon_in_this_process(with_password("Falsch11"), true, "", nullptr,
                                i % 2 ? "PRD.P00" : "PRD2.P00"))
        ++stopped;
    });
  }
  for (std::thread& turn : turns) turn.join();
  EXPECT_EQ(stopped, 5);
  EXPECT_EQ(rfcsim::round_trip_count(), 1u);
}

}  // namespace
}  // namespace kestrovan
