#include "rfc/refusal_memory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/pbkdf2.h"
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
TEST(RefusalRecord, TheScenariosFilesAreWhatTheSensorWrites) {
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

TEST(RefusalRecord, DamagedFilesAreNoRecord) {
  const std::string good = format_refusal_file(record());
  auto replaced = [&](const std::string& line, const std::string& by) {
    std::string text = good;
    std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return text.replace(at, text.find('\n', at) - at, by);
  };
  const std::string damaged[] = {
      replaced("User=", ""),
      replaced("Digest=", "Digest=00"),
      replaced("Digest=", "Digest=" + std::string(64, 'g')),
      replaced("Salt=", "Salt="),
      replaced("Salt=", "Salt=" + std::string(2 * (kMaxRefusalSaltSize + 1), '0')),
      replaced("Iterations=", "Iterations=0"),
      replaced("Iterations=", "Iterations=x"),
      replaced("Iterations=", "Iterations=" + std::to_string(kMaxRefusalDigestIterations + 1)),
      replaced("Iterations=", "Iterations=99999999999999999999"),
      replaced("Refused=", "a line without its name"),
      good.substr(0, good.size() / 2),
      "",
  };
  for (const std::string& text : damaged) EXPECT_FALSE(parse_refusal_file(text)) << text;
}

TEST(RefusalRecord, SameCredentialsOnlyWhenEverythingMatches) {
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
TEST(RefusalRecord, EachRefusalSaltsAnew) {
  RefusalRecord other_salt =
      make_refusal_record(target(), "Geheim99", "", "t", "fedcba9876543210", 2);
  EXPECT_NE(other_salt.digest, record().digest);
  EXPECT_TRUE(same_credentials(other_salt, target(), "Geheim99"));
}

TEST(RefusalRecord, ThePasswordIsBlottedOut) {
  RefusalRecord refused = make_refusal_record(
      target(), "Geheim99", "user MON\npassword Geheim99 refused, Geheim99", "t", kSalt, 2);
  EXPECT_EQ(refused.reason, "user MON?password *** refused, ***");
  std::string text = format_refusal_file(refused);
  EXPECT_EQ(text.find("Geheim99"), std::string::npos);
  EXPECT_EQ(text.find("Geheim99"), std::string::npos);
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
    EXPECT_EQ(rfcsim::open_connection_count(), 0u);
    rfcsim::reset_library();
    TestDirectory::TearDown();
  }

  // One run's logon as the run drivers take it; the stop message, if any.
  Failure logon(ConnectionParameters p, bool enabled = true, const std::string& options = "",
                bool* opened = nullptr, const std::string& profile = "PRD.P00") {
    RunOptions run_options = parse_run_options(options);
    LogonPlan plan = plan_logon(p, run_options, "PRD.P00");
    RefusalGuard guard(enabled, profile, plan);
    if (Failure stop = guard.stop_before_logon()) return stop;
    std::unique_ptr<RfcLibrary> library = bound_rfc_library();
    std::unique_ptr<SapSession> session = library->new_session(run_options);
    if (!library->review(plan).refusal) {
      EXPECT_FALSE(session->log_on(plan));
    }
    guard.after_logon(*session);
    if (opened) *opened = session->is_open();
    return std::nullopt;
  }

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
  auto refused = parse_refusal_file(file);
  ASSERT_TRUE(refused);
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

// A profile folder the sensor may not write to: the run goes on as before.
TEST_F(RefusalFiles, AFileThatCannotBeWrittenChangesNothingElse) {
  EXPECT_FALSE(remember_refusal("no-such-folder/PRD.P00.refused", target(), "Falsch11", "refused"));
  bool opened = true;
  EXPECT_FALSE(logon(with_password("Falsch11"), true, "", &opened, "no-such-folder/PRD.P00"));
  EXPECT_FALSE(opened);
  EXPECT_FALSE(std::filesystem::exists("no-such-folder"));
}

}  // namespace
}  // namespace kestrovan
