// The NetWeaver session against a small fake of the library's functions:
// what it does with each answer, and that every handle it gets is given back.
#include "rfc/netweaver/nw_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/utf16.h"
#include "rfc/netweaver/nw_functions.h"

namespace kestrovan {
namespace {

using namespace nwrfc;

// What the fake answers and what it counts.
struct Fake {
  // Makes open_connection fail with RFC_LOGON_FAILURE and a text after it has recorded the
  // parameters, so the refusal hint can be checked.
  bool refuse_logon = false;
  // Lookups return null while leaving the error record untouched; the session must still report a
  // failure (Error 1015).
  bool lookup_null_with_ok = false;
  std::u16string unknown_function;  // its lookup is refused with FU_NOT_FOUND
  // Function creation returns null without filling the error record.
  bool create_null_with_ok = false;
  // Code and group that every invoke returns. The group is set only when the code is not RFC_OK.
  RFC_RC invoke_code = RFC_OK;
  RFC_ERROR_GROUP invoke_group = ERROR_GROUP_OK;
  bool field_fails_external = false;  // RfcGetChars: a local fault
  // Field name to value. get_chars serves every structure from this one map, and a missing name
  // gives RFC_INVALID_PARAMETER.
  std::map<std::u16string, std::u16string> fields;
  // Row count that every table reports; check_dictionary shows it as tables_missing.
  unsigned rows = 0;
  // functions counts creations minus destructions, so zero means every function handle was given
  // back. closes counts every close call.
  int open_connections = 0, closes = 0, functions = 0, invokes = 0;
  // Parameters of the latest open_connection, converted to UTF-8.
  std::map<std::string, std::string> parameters;
} fake;

// Distinct non-null handles that the fake never dereferences; the session only hands them back.
RFC_CONNECTION_HANDLE_* const kConnection = reinterpret_cast<RFC_CONNECTION_HANDLE_*>(0x10);
RFC_FUNCTION_DESC_HANDLE_* const kDescription = reinterpret_cast<RFC_FUNCTION_DESC_HANDLE_*>(0x20);
RFC_DATA_CONTAINER_* const kFunction = reinterpret_cast<RFC_DATA_CONTAINER_*>(0x30);
RFC_DATA_CONTAINER_* const kContainer = reinterpret_cast<RFC_DATA_CONTAINER_*>(0x40);

void fail(RFC_ERROR_INFO* error, RFC_RC code, std::u16string_view text) {
  *error = RFC_ERROR_INFO{};
  error->code = code;
  text.copy(error->message, text.size());
}

// Logons of several threads at once, for the turns of old releases.
std::atomic<int> logons_in_flight{0}, most_logons_in_flight{0};

RFC_CONNECTION_HANDLE NWRFC_API slow_open_connection(const RFC_CONNECTION_PARAMETER*, unsigned,
                                                     RFC_ERROR_INFO*) {
  const int now = ++logons_in_flight;
  int most = most_logons_in_flight;
  // Raises the peak to now unless another thread already raised it as high. A failed exchange
  // reloads most, and the loop ends once now <= most.
  while (now > most && !most_logons_in_flight.compare_exchange_weak(most, now)) {
  }
  // Holds the logon long enough for other threads to overlap it if logons are not made one at a
  // time.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  --logons_in_flight;
  // Fails without filling the error record; this fake only measures overlap.
  return nullptr;
}

RFC_CONNECTION_HANDLE NWRFC_API open_connection(const RFC_CONNECTION_PARAMETER* list,
                                                unsigned count, RFC_ERROR_INFO* error) {
  // Cleared so that parameters shows only the latest logon.
  fake.parameters.clear();
  for (unsigned i = 0; i < count; ++i)
    fake.parameters[utf8_from_utf16(list[i].name)] = utf8_from_utf16(list[i].value);
  if (fake.refuse_logon) {
    fail(error, RFC_LOGON_FAILURE, u"Name or password is incorrect (repeat logon)");
    return nullptr;
  }
  // Counts only logons that succeed.
  ++fake.open_connections;
  return kConnection;
}
RFC_RC NWRFC_API close_connection(RFC_CONNECTION_HANDLE, RFC_ERROR_INFO*) {
  ++fake.closes;
  return RFC_OK;
}
RFC_FUNCTION_DESC_HANDLE NWRFC_API get_function_desc(RFC_CONNECTION_HANDLE, const SAP_UC* name,
                                                     RFC_ERROR_INFO* error) {
  if (name == fake.unknown_function) {
    fail(error, RFC_ABAP_EXCEPTION, u"ID:FL Type:E Number:046 " + fake.unknown_function);
    // Twelve characters, the length of "FU_NOT_FOUND", copied without terminator into the zeroed
    // key. The session turns this key into the hint that names the module.
    std::u16string_view(u"FU_NOT_FOUND").copy(error->key, 12);
    return nullptr;
  }
  return fake.lookup_null_with_ok ? nullptr : kDescription;
}
RFC_FUNCTION_HANDLE NWRFC_API create_function(RFC_FUNCTION_DESC_HANDLE, RFC_ERROR_INFO*) {
  if (fake.create_null_with_ok) return nullptr;
  ++fake.functions;
  return kFunction;
}
RFC_RC NWRFC_API destroy_function(RFC_FUNCTION_HANDLE, RFC_ERROR_INFO*) {
  // Each destroy balances one create, so the counter ends at zero when every handle went back.
  --fake.functions;
  return RFC_OK;
}
RFC_RC NWRFC_API invoke(RFC_CONNECTION_HANDLE, RFC_FUNCTION_HANDLE, RFC_ERROR_INFO* error) {
  ++fake.invokes;
  if (fake.invoke_code != RFC_OK) {
    // The expected messages contain none of this dump text, so the session does not copy it into
    // them.
    fail(error, fake.invoke_code, u"\nERROR dump\nTIME now");
    error->group = fake.invoke_group;
  }
  return fake.invoke_code;
}
RFC_RC NWRFC_API get_structure(DATA_CONTAINER_HANDLE, const SAP_UC*, RFC_STRUCTURE_HANDLE* out,
                               RFC_ERROR_INFO*) {
  *out = kContainer;
  return RFC_OK;
}
RFC_RC NWRFC_API get_table(DATA_CONTAINER_HANDLE, const SAP_UC*, RFC_TABLE_HANDLE* out,
                           RFC_ERROR_INFO*) {
  *out = kContainer;
  return RFC_OK;
}
RFC_RC NWRFC_API get_row_count(RFC_TABLE_HANDLE, unsigned* rows, RFC_ERROR_INFO*) {
  *rows = fake.rows;
  return RFC_OK;
}
RFC_RC NWRFC_API get_chars(DATA_CONTAINER_HANDLE, const SAP_UC* name, RFC_CHAR* buffer,
                           unsigned length, RFC_ERROR_INFO* error) {
  if (fake.field_fails_external) {
    fail(error, RFC_CONVERSION_FAILURE, u"cannot convert");
    error->group = ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE;
    return RFC_CONVERSION_FAILURE;
  }
  auto field = fake.fields.find(name);
  if (field == fake.fields.end()) {
    fail(error, RFC_INVALID_PARAMETER, u"no such field");
    return RFC_INVALID_PARAMETER;
  }
  std::u16string text = field->second;
  // "DB400" in a 10-character buffer becomes "DB400     ". "sapbin01-and-more" in an 8-character
  // buffer becomes "sapbin01", which the host check expects.
  text.resize(length, u' ');  // blank-padded, no terminator
  text.copy(buffer, length);
  return RFC_OK;
}

class NetWeaverSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bound function table is global. It is saved here and restored in TearDown so other tests
    // see it unchanged.
    saved_ = bound_netweaver_functions();
    NetWeaverFunctions& f = bound_netweaver_functions();
    f.open_connection = open_connection;
    f.close_connection = close_connection;
    f.get_function_desc = get_function_desc;
    f.create_function = create_function;
    f.destroy_function = destroy_function;
    f.invoke = invoke;
    f.get_structure = get_structure;
    f.get_table = get_table;
    f.get_row_count = get_row_count;
    f.get_chars = get_chars;
    // The failure-case loop calls SetUp again, so each case starts from a fresh fake and a fresh
    // library.
    fake = Fake{};
    fake.fields = {{u"RFCDBSYS", u"DB400"},   {u"RFCHOST", u"sapbin01-and-more"},
                   {u"DBSYS", u"DB4"},        {u"FS_A_DATE", u"20261212"},
                   {u"FS_A_TIME", u"235959"}, {u"SYSID", u"B\u00c4N"}};
    fake.rows = 3;
    library_ = netweaver_rfc_library();
  }
  void TearDown() override { bound_netweaver_functions() = saved_; }

  std::unique_ptr<SapSession> logged_on() {
    std::unique_ptr<SapSession> session = library_->new_session(parse_run_options(""));
    // The plan outlives the session's use, as the run's does; each thread
    // has one of its own.
    LogonPlan* plan = nullptr;
    {
      std::lock_guard<std::mutex> lock(plans_guard_);
      // A std::list keeps each plan at its address while other threads add theirs; the mutex
      // guards the emplace.
      plan = &plans_.emplace_back();
    }
    plan->destination = "BIN";
    plan->hostname = "sapbin01";
    plan->sysnr = 2;
    plan->client = "100";
    plan->user = "MONITOR";
    // The byte 0xE4 must reach the library as the UTF-8 bytes 0xC3 0xA4, as PASSWD shows.
    plan->password = "p\xE4ss";  // Latin-1 in the profile
    // log_on reports no Failure even for a refused logon: the refusal shows in is_open() and
    // logon_failure().
    EXPECT_FALSE(session->log_on(*plan, waits_));
    return session;
  }

  NetWeaverFunctions saved_;
  std::unique_ptr<RfcLibrary> library_;
  // One wait budget is shared by every logon of a test.
  WaitBudget waits_{std::chrono::seconds(1)};
  std::mutex plans_guard_;
  std::list<LogonPlan> plans_;
};

TEST_F(NetWeaverSessionTest, ReadsBothCallsAsTheClassicPathAndGivesEveryHandleBack) {
  {
    std::unique_ptr<SapSession> session = logged_on();
    ASSERT_TRUE(session->is_open());
    EXPECT_EQ(fake.parameters["USER"], "MONITOR");
    EXPECT_EQ(fake.parameters["PASSWD"], "p\xC3\xA4ss");
    // The system number is sent as two digits: 2 becomes "02".
    EXPECT_EQ(fake.parameters["SYSNR"], "02");
    // The session sets this parameter on every logon, whatever the plan says.
    EXPECT_EQ(fake.parameters["USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION"], "1");
    SystemInformation information;
    ASSERT_FALSE(session->read_system_information(information));
    EXPECT_EQ(information.database_system, "DB400     ");
    EXPECT_EQ(information.host, "sapbin01");
    DictionaryInfo info;
    ASSERT_FALSE(session->check_dictionary(info));
    EXPECT_EQ(info.dbsys, "DB4       ");
    EXPECT_EQ(info.date, "20261212");
    EXPECT_EQ(info.time, "235959");
    // Three UTF-16 characters plus five blanks fill 8 characters, and "Ä" becomes two UTF-8 bytes.
    EXPECT_EQ(info.sysid, "B\xC3\x84N     ");
    EXPECT_EQ(info.tables_missing, 3u);
    // Both calls gave back every function handle they created.
    EXPECT_EQ(fake.functions, 0);
    session->close();
    session->close();
    // A second close does nothing.
    EXPECT_EQ(fake.closes, 1);
  }
  // Destroying a closed session does not close it again.
  EXPECT_EQ(fake.closes, 1);
}

TEST_F(NetWeaverSessionTest, EachFailureItsMessageAndTheHandlesGiven) {
  struct Case {
    const char* what;
    void (*arrange)();
    std::string message;
    // Whether the session still counts as open after the failure.
    bool connection_kept;
  } cases[] = {
      {"a dump ends the connection", [] { fake.invoke_code = RFC_ABAP_RUNTIME_FAILURE; },
       "Error 1013: Sys-Exception raised !", false},
      {"an exception keeps it", [] { fake.invoke_code = RFC_ABAP_EXCEPTION; },
       "Error 1012: Exception.: ", true},
      {"a broken connection", [] { fake.invoke_code = RFC_COMMUNICATION_FAILURE; },
       "Error 1014: RFC-Failure raised !", false},
      {"lookup null with RFC_OK", [] { fake.lookup_null_with_ok = true; },
       "Error 1015: Other Failure raised !", true},
      {"function null with RFC_OK", [] { fake.create_null_with_ok = true; },
       "Error 1015: Other Failure raised !", true},
      {"a field the release lacks", [] { fake.fields.erase(u"RFCHOST"); },
       "Error 1015: Other Failure raised !", true},
      {"an external failure of the call ends it", [] { fake.invoke_code = RFC_EXTERNAL_FAILURE; },
       "Error 1015: Other Failure raised !", false},
      {"so does the group of a logon failure",
       [] {
         // An unknown code whose group is logon failure ends the connection all the same.
         fake.invoke_code = RFC_UNKNOWN_ERROR;
         fake.invoke_group = ERROR_GROUP_LOGON_FAILURE;
       },
       "Error 1015: Other Failure raised !", false},
      {"a local fault of another call keeps it", [] { fake.field_fails_external = true; },
       "Error 1015: Other Failure raised !", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.arrange();
    {
      std::unique_ptr<SapSession> session = logged_on();
      SystemInformation information;
      Failure failure = session->read_system_information(information);
      ASSERT_TRUE(failure);
      EXPECT_EQ(*failure, c.message);
      EXPECT_EQ(session->is_open(), c.connection_kept);
      EXPECT_EQ(fake.functions, 0);
    }
    // A connection the library ended is not closed again.
    EXPECT_EQ(fake.closes, c.connection_kept ? 1 : 0);
  }
}

TEST_F(NetWeaverSessionTest, HintOfARefusedLogon) {
  fake.refuse_logon = true;
  std::unique_ptr<SapSession> session = logged_on();
  EXPECT_FALSE(session->is_open());
  EXPECT_EQ(session->logon_failure().kind, LogonFailureKind::kRefused);
  // The hint is " - " followed by the library's message text.
  EXPECT_EQ(session->failure_hint(), " - Name or password is incorrect (repeat logon)");
}

// What the library cannot carry its review refuses, and a session handed
// such a plan all the same does not log on.
TEST_F(NetWeaverSessionTest, ReviewRefusesWhatTheLibraryCannotCarry) {
  struct Case {
    const char* what;
    LogonRoute route;
    std::string file;
    std::string refusal, file_use;
  } cases[] = {
      {"R/2", LogonRoute::kGateway, "",
       "R/2 logons (mode R/2) need the classic RFC library; the NetWeaver RFC library has none",
       ""},
      {"no block", LogonRoute::kDestinationFile, "DEST=OTHER\nASHOST=h\n",
       "SapRfc.BIN has no block DEST=BIN",
       "its DEST= block read directly; the logon goes through RfcOpenConnection"},
      {"a block", LogonRoute::kDestinationFile, "DEST=BIN\nASHOST=h\n", "",
       "its DEST= block read directly; the logon goes through RfcOpenConnection"},
      {"a host", LogonRoute::kHost, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogonPlan plan;
    plan.destination = "BIN";
    plan.route = c.route;
    plan.file = {"SapRfc.BIN", c.file};
    const PlanReview review = library_->review(plan);
    EXPECT_EQ(review.refusal.value_or(""), c.refusal);
    EXPECT_EQ(review.file_use, c.file_use);
    EXPECT_FALSE(review.stop);
    // Reset for each case, since SetUp does not run inside this loop.
    fake.open_connections = 0;
    std::unique_ptr<SapSession> session = library_->new_session(parse_run_options(""));
    EXPECT_FALSE(session->log_on(plan, waits_));
    // A plan that the review refuses never reaches open_connection.
    EXPECT_EQ(fake.open_connections, c.refusal.empty() ? 1 : 0);
  }
}

TEST_F(NetWeaverSessionTest, AFunctionModuleTheSystemLacksIsNamedInTheHint) {
  // Only this module's lookup is refused, so read_system_information succeeds and only
  // check_dictionary fails.
  fake.unknown_function = u"DB02_DB4_GET_INFO";
  std::unique_ptr<SapSession> session = logged_on();
  SystemInformation information;
  ASSERT_FALSE(session->read_system_information(information));
  DictionaryInfo info;
  Failure failure = session->check_dictionary(info);
  ASSERT_TRUE(failure);
  // A lookup refused as an ABAP exception reports Error 1013, yet the connection stays open.
  EXPECT_EQ(*failure, "Error 1013: Sys-Exception raised !");
  EXPECT_EQ(session->failure_hint(),
            " - function module DB02_DB4_GET_INFO does not exist in this system (FU_NOT_FOUND)");
  EXPECT_TRUE(session->is_open());
  EXPECT_EQ(fake.functions, 0);
}

TEST_F(NetWeaverSessionTest, LogonsTakeTurnsWhenTheReleaseIsUnknown) {
  // No release was read (no library bound): logons one at a time.
  bound_netweaver_functions().open_connection = slow_open_connection;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    // Each session is destroyed inside its thread; only the overlap of the logons matters.
    threads.emplace_back([this] { logged_on(); });
  }
  for (std::thread& thread : threads) thread.join();
  // A peak of 1 means that no two logons ever overlapped.
  EXPECT_EQ(most_logons_in_flight, 1);
}

}  // namespace
}  // namespace kestrovan
