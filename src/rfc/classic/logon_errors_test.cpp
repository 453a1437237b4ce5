/*
 * Tests logon error classification in two ways: on hand-built error records, and through whole
 * logons against the rfcsim library inside a temporary test directory. SessionLogon describes one
 * system in SapSim.ini and logs on with a plan built from ConnectionParameters, then reads the
 * session's logon_failure. The tests check which failures count as refused, not reached or other,
 * and that a wrong password never shows in the text. The last test binds replacement library
 * functions that fill only RfcOpenEx's own record.
 */
#include "rfc/classic/logon_errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "rfc/classic/api_calls.h"
#include "rfc/logon_plan.h"
#include "rfc/sap_session.h"
#include "rfcsim.h"
#include "support/test_directory.h"

namespace kestrovan {
namespace {

using testing_support::TestDirectory;

// Zeroes the record first and copies at most size - 1 bytes, so key and message always end in a
// zero byte.
RFC_ERROR_INFO record(const char* key, const std::string& message) {
  RFC_ERROR_INFO error;
  std::memset(&error, 0, sizeof error);
  std::strncpy(error.key, key, sizeof error.key - 1);
  std::strncpy(error.message, message.c_str(), sizeof error.message - 1);
  return error;
}

TEST(ClassifyLogonError, KeysDecideTheKind) {
  struct Row {
    const char* key;
    LogonFailureKind kind;
  };
  const Row rows[] = {
      {"RFC_ERROR_LOGON_FAILURE", LogonFailureKind::kRefused},
      {"rfc_error_logon_failure  ", LogonFailureKind::kRefused},
      {"RFC_ERROR_COMMUNICATION", LogonFailureKind::kNotReached},
      {"RFC_ERROR_SYSTEM_FAILURE", LogonFailureKind::kOther},
      {"RFC_ERROR_LOGON_FAILUREX", LogonFailureKind::kOther},
      {"", LogonFailureKind::kOther},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(classify_logon_error(record(row.key, "text")).kind, row.kind) << row.key;
  }
}

TEST(ClassifyLogonError, TextIsOneLineAndCut) {
  // CR, LF and tab each become one blank and the outer blanks are dropped, so "\r\n" turns into
  // the two blanks after "Name or".
  EXPECT_EQ(classify_logon_error(record("K", "  Name or\r\npassword\tincorrect ")).text,
            "Name or  password incorrect");
  // The limit - 1 x's are followed by a two-byte character that would cross the limit, so the
  // whole character is dropped rather than half of it.
  std::string longer(kLogonFailureTextLimit - 1, 'x');
  longer += "\xc3\xa4tail";  // a two-byte character across the limit
  std::string text = classify_logon_error(record("K", longer)).text;
  EXPECT_EQ(text, std::string(kLogonFailureTextLimit - 1, 'x'));
  // A message that fills its whole field without a zero byte stays within it.
  RFC_ERROR_INFO full = record("K", "");
  // The message field is filled entirely with 'm' and no zero byte; the text still stops at the
  // limit.
  std::memset(full.message, 'm', sizeof full.message);
  EXPECT_EQ(classify_logon_error(full).text, std::string(kLogonFailureTextLimit, 'm'));
}

TEST(ClassifyOpenExError, GroupsDecideTheKind) {
  struct Row {
    int group;
    std::optional<LogonFailureKind> kind;
  };
  const Row rows[] = {
      {RFC_ERROR_LOGON_FAILURE, LogonFailureKind::kRefused},
      {RFC_ERROR_COMMUNICATION, LogonFailureKind::kNotReached},
      {RFC_ERROR_PROGRAM, LogonFailureKind::kOther},
      {0, std::nullopt},  // the library left the record empty
  };
  for (const Row& row : rows) {
    RFC_ERROR_INFO_EX error{};
    error.group = static_cast<RFC_ERROR_GROUP>(row.group);
    // The trailing newline must not survive into the failure text.
    std::strcpy(error.message, "Name or password is incorrect\n");
    std::optional<LogonFailure> failure = classify_open_ex_error(error);
    ASSERT_EQ(failure.has_value(), row.kind.has_value()) << row.group;
    if (failure) {
      EXPECT_EQ(failure->kind, *row.kind) << row.group;
      EXPECT_EQ(failure->text, "Name or password is incorrect");
    }
  }
}

class SessionLogon : public TestDirectory {
 protected:
  void SetUp() override {
    TestDirectory::SetUp();
    // Resets the simulated library, so a last error left by an earlier test cannot leak into this
    // one.
    rfcsim::reset_library();
    // The one system the simulator knows: destination BIN on host sapbin01 with the correct
    // password.
    write("SapSim.ini", "[BIN]\nashost=sapbin01\nsysnr=2\nclient=100\nuser=abc\npasswd=Geheim99\n");
    parameters.destination = "BIN";
    parameters.client = "100";
    parameters.user = "ABC";
    parameters.password = "Geheim99";
    parameters.hostname = "sapbin01";
    parameters.sysnr = "02";
  }
  void TearDown() override {
    rfcsim::reset_library();
    TestDirectory::TearDown();
  }

  // Why the session's logon failed, as the refusal memory asks it.
  LogonFailure failed_logon(ConnectionParameters p) {
    std::unique_ptr<RfcLibrary> library = bound_rfc_library();
    // Each logon builds its plan from empty run options, so only the connection parameters and the
    // files in the directory differ between cases.
    const LogonPlan plan = plan_logon(p, parse_run_options(""), "PRD.P00");
    std::unique_ptr<SapSession> session = library->new_session(parse_run_options(""));
    // One second of waiting is enough, since no other logon holds SapRfc.ini in these tests.
    WaitBudget waits(std::chrono::seconds(1));
    session->log_on(plan, waits);
    // Every case here is meant to fail, so a session that opened counts as a test error.
    EXPECT_FALSE(session->is_open());
    return session->logon_failure();
  }

  ConnectionParameters parameters;
};

TEST_F(SessionLogon, RefusedNotReachedAndOther) {
  ConnectionParameters wrong = parameters;
  // A wrong password is refused, and the failure text keeps the library's message but must not
  // show that password.
  wrong.password = "Falsch11";
  LogonFailure refused = failed_logon(wrong);
  EXPECT_EQ(refused.kind, LogonFailureKind::kRefused);
  EXPECT_NE(refused.text.find("Name or password is incorrect"), std::string::npos);
  EXPECT_EQ(refused.text.find("Falsch11"), std::string::npos);

  ConnectionParameters elsewhere = parameters;
  // An unknown host is reported as not reached.
  elsewhere.hostname = "nowhere";
  EXPECT_EQ(failed_logon(elsewhere).kind, LogonFailureKind::kNotReached);

  // A per-destination file whose DEST names another destination makes the logon fail as neither
  // refused nor not reached.
  write("SapRfc.BIN", "DEST=OTHER\nASHOST=sapbin01\n");
  EXPECT_EQ(failed_logon(parameters).kind, LogonFailureKind::kOther);
}

// A refusal stays the library's last error; a later logon that fails before
// it reaches the library must not inherit it.
TEST_F(SessionLogon, AnEarlierRefusalIsNotTakenForThisLogon) {
  ConnectionParameters wrong = parameters;
  wrong.password = "Falsch11";
  EXPECT_EQ(failed_logon(wrong).kind, LogonFailureKind::kRefused);
  // A directory standing at SapRfc.ini stops the copy before the library is called, so the failure
  // must be kOther with no text, not the refusal still kept as the library's last error.
  write("SapRfc.BIN", "DEST=BIN\nASHOST=sapbin01\nSYSNR=02\n");
  std::filesystem::create_directory("SapRfc.ini");  // the copy cannot be made
  LogonFailure failure = failed_logon(parameters);
  EXPECT_EQ(failure.kind, LogonFailureKind::kOther);
  EXPECT_EQ(failure.text, "");
}

TEST_F(SessionLogon, ThroughThePerDestinationFile) {
  ConnectionParameters wrong = parameters;
  wrong.password = "Falsch11";
  // The same refused and not-reached kinds must also come through when the logon reads the
  // per-destination file copied to SapRfc.ini.
  write("SapRfc.BIN", "DEST=BIN\nASHOST=sapbin01\nSYSNR=02\n");
  EXPECT_EQ(failed_logon(wrong).kind, LogonFailureKind::kRefused);
  write("SapRfc.BIN", "DEST=BIN\nASHOST=nowhere\nSYSNR=02\n");
  EXPECT_EQ(failed_logon(parameters).kind, LogonFailureKind::kNotReached);
}

// A library that fills RfcOpenEx's own record but leaves its last error
// empty: the record tells.
RFC_HANDLE SAP_API refusing_open_ex(rfc_char_t*, RFC_ERROR_INFO_EX* error) {
  *error = RFC_ERROR_INFO_EX{};
  error->group = RFC_ERROR_LOGON_FAILURE;
  std::strcpy(error->message, "User is locked");
  return RFC_HANDLE_NULL;
}
int SAP_API no_last_error(RFC_ERROR_INFO* error) {
  std::memset(error, 0, sizeof *error);
  return 1;
}

TEST_F(SessionLogon, RfcOpenExRecordBeforeTheLastError) {
  // Only RfcOpenEx and the last-error call are replaced; the other built-in functions stay.
  RfcFunctions functions = builtin_rfc_functions();
  functions.open_ex = refusing_open_ex;
  functions.last_error = no_last_error;
  bind_rfc_library(functions);
  write("SapRfc.BIN", "DEST=BIN\nASHOST=sapbin01\nSYSNR=02\n");
  LogonFailure failure = failed_logon(parameters);
  // failed_logon checks with EXPECT rather than ASSERT, so this rebinding is always reached and
  // later tests get the built-in library back.
  bind_rfc_library(builtin_rfc_functions());
  EXPECT_EQ(failure.kind, LogonFailureKind::kRefused);
  // Both the kind and the text come from RfcOpenEx's record, since the last error is empty.
  EXPECT_EQ(failure.text, "User is locked");
}

}  // namespace
}  // namespace kestrovan
