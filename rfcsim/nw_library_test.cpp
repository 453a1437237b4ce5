// The NetWeaver front of the built-in library driven through its API, as a
// client of the vendor's NetWeaver library drives it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "call_record.h"
#include "nw_texts.h"
#include "nwrfc_api.h"
#include "nwrfcsim.h"
#include "support/test_directory.h"

namespace rfcsim::nw {
namespace {

using kestrovan::testing_support::TestDirectory;
using namespace nwrfc;

// Drives the NetWeaver RFC API of the built-in library the way a monitoring client would, against
// simulated systems described in an ini landscape written into each test's directory. The fixture
// resets the library around every test and writes this landscape, so counters, open handles and
// cached function descriptions start at zero. Handles flow as a client uses them: a Logon opens a
// connection, a lookup gives a description, RfcCreateFunction and RfcInvoke give a function, and
// structures and tables are read from it. Sections name systems by host and system number; "fail"
// lines set faults per function, and a [library] section sets faults, quirks and the version.
const char kLandscape[] = R"([BIN]
ashost = sapbin01
sysnr = 00
mshost = sapms01
group = SPACE
client = 100
user = monitor
passwd = Geheim99
rfcsi.RFCDBSYS = ORA
rfcsi.RFCDEST = Gr)"
                          "\xFC"
                          R"(\u00DF\u20AC\uD83D\uDE00
db02.FS_A_DATE = 20261210
rows.ADDTL_TABLES = 3
[FLT]
ashost = sapflt01
sysnr = 01
client = 100
user = MONITOR
passwd = p
fail = RFC_SYSTEM_INFO call 1
fail = DB02_DB4_GET_INFO unknown
[LKP]
ashost = saplkp01
sysnr = 02
client = 100
user = MONITOR
passwd = p
fail = lookup DB02_DB4_GET_INFO noauth
)";
// Appended after a landscape, so the [library] section follows the system sections; it makes
// creating RFC_SYSTEM_INFO fail and counting MISS_VIEWS rows fail.
const char kLibraryFaults[] =
    "[library]\nfail = createfunction RFC_SYSTEM_INFO\nfail = getrowcount MISS_VIEWS\n";

// Owns the UTF-16 texts of a parameter list.
struct Logon {
  // Owns the UTF-16 names and values; parameters point into these strings, so they must stay
  // unchanged while parameters is used.
  std::vector<std::u16string> texts;
  std::vector<RFC_CONNECTION_PARAMETER> parameters;

  // Widens every name and value first, then takes the c_str pointers in a second pass, once no
  // more strings are added; reserve sizes the vector for both texts of each pair.
  Logon(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    texts.reserve(pairs.size() * 2);
    for (const auto& [name, value] : pairs) {
      texts.push_back(widen(name));
      texts.push_back(widen(value));
    }
    for (std::size_t i = 0; i < texts.size(); i += 2)
      parameters.push_back({texts[i].c_str(), texts[i + 1].c_str()});
  }
  // Passes the parameter count as unsigned, as the API takes it; a null handle with error filled
  // in means the logon failed.
  RFC_CONNECTION_HANDLE open(RFC_ERROR_INFO& error) const {
    return RfcOpenConnection(parameters.data(), static_cast<unsigned>(parameters.size()), &error);
  }
};

// Builds a direct logon by application host and system number; the parameter names mix upper and
// lower case, so the library must match them in any case.
Logon direct(const char* host = "sapbin01", const char* sysnr = "00",
             const char* passwd = "Geheim99", const char* optimisation = "1") {
  return Logon{{"ASHOST", host},
               {"sysnr", sysnr},
               {"CLIENT", "100"},
               {"USER", "MONITOR"},
               {"PASSWD", passwd},
               {"LANG", "D"},
               {"USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION", optimisation}};
}

// Turns a library text into a std::string for comparisons and failure messages.
std::string text(const SAP_UC* units) { return narrow(units); }

// The line of a multi-line message that starts with "ERROR".
std::string error_line(const std::string& message) {
  // The marker is a newline, "ERROR" and seven spaces, 13 characters, so the line's text starts 13
  // past the match.
  std::size_t at = message.find("\nERROR       ");
  if (at == std::string::npos) return "";
  std::size_t end = message.find('\n', at + 1);
  // For a message "\nERROR       x\n" with the match at 0, end is 14 and the length is 14 - 0 - 13
  // = 1, giving "x"; without a later newline npos takes the rest of the message.
  return message.substr(at + 13, end == std::string::npos ? end : end - at - 13);
}

class NwLibrary : public TestDirectory {
 protected:
  // The base setup runs first; resetting the library before writing the landscape keeps counters
  // and cached descriptions of another test from carrying over.
  void SetUp() override {
    TestDirectory::SetUp();
    reset_library();
    write("SapSim.ini", kLandscape);
  }
  void TearDown() override {
    reset_library();
    TestDirectory::TearDown();
  }

  // Uses EXPECT, not ASSERT, so a failed logon reports the library's message and the test goes on
  // with a null handle.
  RFC_CONNECTION_HANDLE connect(const Logon& logon = direct()) {
    RFC_ERROR_INFO error;
    RFC_CONNECTION_HANDLE handle = logon.open(error);
    EXPECT_NE(handle, nullptr) << text(error.message);
    return handle;
  }
  // The widened name is a temporary that lives until the call returns, which is all the API needs.
  static RFC_FUNCTION_DESC_HANDLE lookup(RFC_CONNECTION_HANDLE connection, const char* name,
                                         RFC_ERROR_INFO& error) {
    return RfcGetFunctionDesc(connection, widen(name).c_str(), &error);
  }
};

// Each case opens one connection and checks the code, group, key and message the library reports,
// then closes any handle it got.
TEST_F(NwLibrary, Logons) {
  struct Case {
    const char* what;
    Logon logon;
    RFC_RC code;
    int group;
    const char* key;
    const char* message;  // whole, or the ERROR line of a network failure
  } cases[] = {
      {"direct", direct(), RFC_OK, 0, "", ""},
      {"load balanced, any case",
       Logon{{"mshost", "SAPMS01"},
             {"R3NAME", "bin"},
             {"GROUP", "space"},
             {"CLIENT", "100"},
             {"USER", "MONITOR"},
             {"PASSWD", "Geheim99"}},
       RFC_OK, 0, "", ""},
      {"load balanced by SYSID through a router",
       Logon{{"MSHOST", "sapms01"},
             {"MSSERV", "3600"},
             {"SYSID", "BIN"},
             {"GROUP", "SPACE"},
             {"SAPROUTER", "/H/router/S/3299"},
             {"CLIENT", "100"},
             {"USER", "MONITOR"},
             {"PASSWD", "Geheim99"}},
       RFC_OK, 0, "", ""},
      {"SNC without password",
       Logon{{"ASHOST", "sapbin01"},
             {"SYSNR", "00"},
             {"CLIENT", "100"},
             {"SNC_MODE", "1"},
             {"SNC_PARTNERNAME", "p:CN=BIN"},
             {"SNC_QOP", "9"},
             {"SNC_MYNAME", "p:CN=me"},
             {"SNC_LIB", "/usr/lib/libsapcrypto.so"}},
       RFC_OK, 0, "", ""},
      {"SNC library by a relative path",
       Logon{{"ASHOST", "sapbin01"},
             {"SYSNR", "00"},
             {"CLIENT", "100"},
             {"SNC_MODE", "1"},
             {"SNC_PARTNERNAME", "p:CN=BIN"},
             {"SNC_LIB", "sapcrypto.dll"}},
       RFC_EXTERNAL_FAILURE, 5, "RFC_EXTERNAL_FAILURE",
       "SNC library 'sapcrypto.dll' could not be loaded: SNC_LIB must name it by an absolute path"},
      {"wrong password", direct("sapbin01", "00", "geheim99"), RFC_LOGON_FAILURE, 3,
       "RFC_LOGON_FAILURE", "Name or password is incorrect (repeat logon)"},
      {"wrong logon group",
       Logon{{"MSHOST", "sapms01"},
             {"R3NAME", "BIN"},
             {"CLIENT", "100"},
             {"USER", "MONITOR"},
             {"PASSWD", "Geheim99"}},
       RFC_COMMUNICATION_FAILURE, 4, "RFC_COMMUNICATION_FAILURE",
       "logon group 'PUBLIC' of BIN not found at message server 'sapms01:sapmsBIN'"},
      {"not reached", direct("sapbin02", "07"), RFC_COMMUNICATION_FAILURE, 4,
       "RFC_COMMUNICATION_FAILURE", "partner 'sapbin02:3307' not reached"},
      {"system number of one digit", direct("sapbin01", "0"), RFC_INVALID_PARAMETER, 5,
       "RFC_INVALID_PARAMETER", "Parameter SYSNR must be two digits: '0'"},
      {"no host", Logon{{"SYSNR", "00"}, {"CLIENT", "100"}, {"USER", "MONITOR"}},
       RFC_INVALID_PARAMETER, 5, "RFC_INVALID_PARAMETER",
       "Parameter ASHOST, GWHOST, MSHOST or SERVER_PORT is missing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RFC_ERROR_INFO error;
    // Fills the error structure with a pattern first, so every checked field, including the empty
    // key of a successful logon, must have been written by the library.
    std::memset(&error, 0x55, sizeof error);
    RFC_CONNECTION_HANDLE handle = c.logon.open(error);
    // A null handle comes exactly with a code other than RFC_OK.
    EXPECT_EQ(handle == nullptr, c.code != RFC_OK);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.group, c.group);
    EXPECT_EQ(text(error.key), c.key);
    std::string message = text(error.message);
    // Network failures carry a multi-line message that opens with a LOCATION line; only its ERROR
    // line is compared, the rest just has to name the network interface component.
    if (c.code == RFC_COMMUNICATION_FAILURE) {
      EXPECT_EQ(message.substr(0, 10), "\nLOCATION ");
      EXPECT_EQ(error_line(message), c.message);
      EXPECT_NE(message.find("\nCOMPONENT   NI (network interface)\n"), std::string::npos);
    } else {
      EXPECT_EQ(message, c.message);
    }
    if (handle) {
      EXPECT_EQ(RfcCloseConnection(handle, &error), RFC_OK);
    }
  }
  // Every handle got in the loop was closed, so none may remain open.
  EXPECT_EQ(open_connection_count(), 0u);
  // One round trip a logon that reached its system: four accepted, one refused.
  EXPECT_EQ(round_trip_count(), 5u);
  // Every failure left a block in the error log, never a password.
  std::string log = read("dev_rfc.log");
  // The failed logon's block gives code, group and key on one line and the message indented on the
  // next.
  EXPECT_NE(log.find("RfcOpenConnection: code 2 group 3 key RFC_LOGON_FAILURE\n"
                     "  Name or password is incorrect (repeat logon)\n"),
            std::string::npos);
  // Searches without the first letter, so the right password and its wrong-case variant are both
  // caught.
  EXPECT_EQ(log.find("eheim99"), std::string::npos);
}

// With no landscape the logon fails before any round trip, and the message points to the setting
// that switches to the vendor library.
TEST_F(NwLibrary, WithoutLandscapeTheHintNamesTheLibrarySetting) {
  std::filesystem::remove("SapSim.ini");
  RFC_ERROR_INFO error;
  EXPECT_EQ(direct().open(error), nullptr);
  EXPECT_EQ(error.code, RFC_COMMUNICATION_FAILURE);
  EXPECT_EQ(error_line(text(error.message)),
            "no SapSim.ini found; RfcLibrary= in Kestrovan.ini selects SAP's RFC library");
  EXPECT_EQ(round_trip_count(), 0u);
}

// With round-trip optimisation a first lookup costs 1 round trip for either function; without it,
// 3 and 15, so after both lookups the count is 1 + 1 + 1 = 3 or 1 + 3 + 15 = 19.
TEST_F(NwLibrary, LookupsCostRoundTripsOnceASystem) {
  struct Case {
    const char* optimisation;
    unsigned long system_info, dictionary;  // round trips of each first lookup
  } cases[] = {{"1", 1, 1}, {"0", 3, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optimisation);
    // Resetting per case drops the cached descriptions and restarts the count, so the second case
    // again pays for first lookups.
    reset_library();
    RFC_CONNECTION_HANDLE first = connect(direct("sapbin01", "00", "Geheim99", c.optimisation));
    RFC_ERROR_INFO error;
    EXPECT_EQ(round_trip_count(), 1u);
    RFC_FUNCTION_DESC_HANDLE info = lookup(first, "RFC_SYSTEM_INFO", error);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(round_trip_count(), 1 + c.system_info);
    ASSERT_NE(lookup(first, "DB02_DB4_GET_INFO", error), nullptr);
    EXPECT_EQ(round_trip_count(), 1 + c.system_info + c.dictionary);
    // Cached for the process: another connection to the system looks it up
    // without a round trip and gets the same description.
    RFC_CONNECTION_HANDLE second = connect(direct("sapbin01", "00", "Geheim99", c.optimisation));
    // The same handle comes back, taken from the cache filled through the first connection.
    EXPECT_EQ(lookup(second, "RFC_SYSTEM_INFO", error), info);
    // Only the second logon added a round trip: 4 with optimisation, 20 without.
    EXPECT_EQ(round_trip_count(), 2 + c.system_info + c.dictionary);
    RfcCloseConnection(first, &error);
    RfcCloseConnection(second, &error);
  }
}

// Reads fields of the DB02 result structure at several buffer sizes, then row counts of two
// tables.
TEST_F(NwLibrary, FieldsAndRowsAfterTheCall) {
  RFC_CONNECTION_HANDLE connection = connect();
  RFC_ERROR_INFO error;
  RFC_FUNCTION_HANDLE info =
      RfcCreateFunction(lookup(connection, "DB02_DB4_GET_INFO", error), &error);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(RfcInvoke(connection, info, &error), RFC_OK);
  RFC_STRUCTURE_HANDLE record = nullptr;
  ASSERT_EQ(RfcGetStructure(info, u"DB02_DISPLAYED_INFO", &record, &error), RFC_OK);
  struct Field {
    const char16_t* name;
    unsigned buffer;
    RFC_RC code;
    std::u16string text;
  } fields[] = {
      {u"DBSYS", 10, RFC_OK, u"DB4       "},        {u"DBSYS", 12, RFC_OK, u"DB4         "},
      {u"DBSYS", 9, RFC_BUFFER_TOO_SMALL, u""},     {u"SYSID", 8, RFC_OK, u"BIN     "},
      {u"FS_A_DATE", 8, RFC_OK, u"20261210"},       {u"FS_A_TIME", 6, RFC_OK, u"000000"},
      {u"FS_A_TIME", 5, RFC_BUFFER_TOO_SMALL, u""}, {u"NO_SUCH", 10, RFC_INVALID_PARAMETER, u""},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(narrow(f.name) + " " + std::to_string(f.buffer));
    // A buffer of f.buffer + 1 units filled with '#'; the call may write only f.buffer units, so
    // the last one must stay '#', which also shows that no terminator is written.
    std::u16string buffer(f.buffer + 1, u'#');  // one more: never written
    EXPECT_EQ(RfcGetChars(record, f.name, buffer.data(), f.buffer, &error), f.code);
    EXPECT_EQ(error.code, f.code);
    if (f.code == RFC_OK) {
      // The field is blank-padded to the whole buffer: DBSYS in 10 units is "DB4" and seven
      // blanks, in 12 units nine blanks, and in 9 units it doesn't fit.
      EXPECT_EQ(buffer, f.text + u"#");
    }
  }
  struct Rows {
    const char16_t* table;
    unsigned rows;
  } tables[] = {{u"ADDTL_TABLES", 3}, {u"MISS_VIEWS", 0}};
  for (const Rows& t : tables) {
    RFC_TABLE_HANDLE table = nullptr;
    ASSERT_EQ(RfcGetTable(info, t.table, &table, &error), RFC_OK);
    // Starts at 99 so a count of 0 proves the library wrote it.
    unsigned rows = 99;
    EXPECT_EQ(RfcGetRowCount(table, &rows, &error), RFC_OK);
    EXPECT_EQ(rows, t.rows);
  }
  EXPECT_EQ(RfcDestroyFunction(info, &error), RFC_OK);
  // Destroying the function left no function open.
  EXPECT_EQ(open_function_count(), 0u);
  RfcCloseConnection(connection, &error);
}

TEST_F(NwLibrary, TextsAreLatin1WithEscapes) {
  RFC_CONNECTION_HANDLE connection = connect();
  RFC_ERROR_INFO error;
  RFC_FUNCTION_HANDLE info =
      RfcCreateFunction(lookup(connection, "RFC_SYSTEM_INFO", error), &error);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(RfcInvoke(connection, info, &error), RFC_OK);
  RFC_STRUCTURE_HANDLE record = nullptr;
  ASSERT_EQ(RfcGetStructure(info, u"RFCSI_EXPORT", &record, &error), RFC_OK);
  std::u16string dest(32, u'#');
  ASSERT_EQ(RfcGetChars(record, u"RFCDEST", dest.data(), 32, &error), RFC_OK);
  // The last character takes two UTF-16 units, so the first 8 units hold the seven characters and
  // one blank of padding.
  EXPECT_EQ(dest.substr(0, 8), std::u16string(u"Gr\u00FC\u00DF\u20AC\U0001F600 "));
  RfcDestroyFunction(info, &error);
  RfcCloseConnection(connection, &error);
}

// Each system here has two fault lines; each case calls one function and checks the outcome and
// whether the fault ended the connection.
TEST_F(NwLibrary, CallFaultsAndClosedConnections) {
  write("SapSim.ini", R"([F]
ashost = h
sysnr = 00
client = 100
user = U
passwd = p
fail = RFC_SYSTEM_INFO call 1
fail = DB02_DB4_GET_INFO receive 2 NO_DATA
[G]
ashost = h
sysnr = 01
client = 100
user = U
passwd = p
fail = RFC_SYSTEM_INFO receive 3 SYSTEM_FAILURE
fail = DB02_DB4_GET_INFO abort
[H]
ashost = h
sysnr = 02
client = 100
user = U
passwd = p
fail = RFC_SYSTEM_INFO receive 7
)");
  struct Case {
    const char* sysnr;
    const char* function;
    RFC_RC code;
    int group;
    const char* key;
    const char* message;  // the ERROR line of a network failure
    bool closed;
  } cases[] = {
      {"00", "RFC_SYSTEM_INFO", RFC_COMMUNICATION_FAILURE, 4, "RFC_COMMUNICATION_FAILURE",
       "fault of the simulated system F: RFC_SYSTEM_INFO call 1", true},
      {"00", "DB02_DB4_GET_INFO", RFC_ABAP_EXCEPTION, 1, "NO_DATA",
       "fault of the simulated system F: NO_DATA", false},
      {"01", "RFC_SYSTEM_INFO", RFC_ABAP_RUNTIME_FAILURE, 2, "SYSTEM_FAILURE",
       "fault of the simulated system G: SYSTEM_FAILURE", true},
      {"01", "DB02_DB4_GET_INFO", RFC_COMMUNICATION_FAILURE, 4, "RFC_COMMUNICATION_FAILURE",
       "connection to partner 'h:3301' broken", true},
      // An external runtime failure of the call ends the connection too.
      {"02", "RFC_SYSTEM_INFO", RFC_UNKNOWN_ERROR, 5, "RFC_UNKNOWN_ERROR",
       "fault of the simulated system H", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sysnr) + " " + c.function);
    // A fresh library per case, so each ledger counts one logon, one lookup with optimisation and
    // one invoke: 3 round trips.
    reset_library();
    RFC_CONNECTION_HANDLE connection =
        connect(Logon{{"ASHOST", "h"},
                      {"SYSNR", c.sysnr},
                      {"CLIENT", "100"},
                      {"USER", "U"},
                      {"PASSWD", "p"},
                      {"USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION", "1"}});
    RFC_ERROR_INFO error;
    // Port 33 plus the system number appears in network errors, so system 01 is reached at
    // 'h:3301'.
    RFC_FUNCTION_HANDLE function = RfcCreateFunction(lookup(connection, c.function, error), &error);
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(RfcInvoke(connection, function, &error), c.code);
    EXPECT_EQ(error.group, c.group);
    EXPECT_EQ(text(error.key), c.key);
    std::string message = text(error.message);
    EXPECT_EQ(c.code == RFC_COMMUNICATION_FAILURE ? error_line(message) : message, c.message);
    EXPECT_EQ(open_connection_count(), c.closed ? 0u : 1u);
    // A failure that ended the connection leaves its handle invalid for later calls, even for
    // closing.
    if (c.closed) {
      EXPECT_EQ(RfcInvoke(connection, function, &error), RFC_INVALID_HANDLE);
      EXPECT_EQ(RfcCloseConnection(connection, &error), RFC_INVALID_HANDLE);
    } else {
      EXPECT_EQ(RfcCloseConnection(connection, &error), RFC_OK);
    }
    // The function handle outlives its connection and still has to be destroyed.
    EXPECT_EQ(RfcDestroyFunction(function, &error), RFC_OK);
    EXPECT_EQ(ledger_line(), "connections=0 functions=0 round_trips=3");
  }
}

// The FLT system makes the DB02 lookup fail as unknown; Z_NOTHING has no fault line and is unknown
// too.
TEST_F(NwLibrary, LookupFaults) {
  RFC_ERROR_INFO error;
  // An unknown function module: an ABAP exception, the connection stays.
  RFC_CONNECTION_HANDLE flt = connect(direct("sapflt01", "01", "p"));
  EXPECT_EQ(lookup(flt, "DB02_DB4_GET_INFO", error), nullptr);
  EXPECT_EQ(error.code, RFC_ABAP_EXCEPTION);
  EXPECT_EQ(error.group, ERROR_GROUP_ABAP_APPLICATION_FAILURE);
  EXPECT_EQ(text(error.key), "FU_NOT_FOUND");
  // The message gives class, type and number of the ABAP message, and the number is also in
  // abapMsgNumber.
  EXPECT_EQ(text(error.message), "ID:FL Type:E Number:046 DB02_DB4_GET_INFO");
  EXPECT_EQ(text(error.abapMsgNumber), "046");
  EXPECT_EQ(lookup(flt, "Z_NOTHING", error), nullptr);
  EXPECT_EQ(text(error.key), "FU_NOT_FOUND");
  EXPECT_EQ(RfcCloseConnection(flt, &error), RFC_OK);
  // A lookup without authorization: a runtime failure that ends the connection.
  for (const char* optimisation : {"1", "0"}) {
    RFC_CONNECTION_HANDLE lkp = connect(direct("saplkp01", "02", "p", optimisation));
    EXPECT_NE(lookup(lkp, "RFC_SYSTEM_INFO", error), nullptr);
    EXPECT_EQ(lookup(lkp, "DB02_DB4_GET_INFO", error), nullptr);
    EXPECT_EQ(error.code, RFC_ABAP_RUNTIME_FAILURE);
    EXPECT_EQ(text(error.key), "RFC_NO_AUTHORITY");
    // The function group named in the message depends on whether round-trip optimisation is on.
    EXPECT_EQ(text(error.message),
              std::string("User MONITOR has no RFC authorization for function group ") +
                  (optimisation[0] == '1' ? "RFC_METADATA." : "RFC1."));
    EXPECT_EQ(RfcCloseConnection(lkp, &error), RFC_INVALID_HANDLE);
  }
}

TEST_F(NwLibrary, LibraryFaults) {
  // The landscape plus the library faults, so the library, not the system, makes the calls fail.
  write("SapSim.ini", std::string(kLandscape) + kLibraryFaults);
  RFC_CONNECTION_HANDLE connection = connect();
  RFC_ERROR_INFO error;
  EXPECT_EQ(RfcCreateFunction(lookup(connection, "RFC_SYSTEM_INFO", error), &error), nullptr);
  // A fault at function creation is reported as lack of memory and gives no handle.
  EXPECT_EQ(error.code, RFC_MEMORY_INSUFFICIENT);
  EXPECT_EQ(text(error.message), "fault of the built-in library: createfunction RFC_SYSTEM_INFO");
  RFC_FUNCTION_HANDLE info =
      RfcCreateFunction(lookup(connection, "DB02_DB4_GET_INFO", error), &error);
  ASSERT_EQ(RfcInvoke(connection, info, &error), RFC_OK);
  RFC_TABLE_HANDLE table = nullptr;
  ASSERT_EQ(RfcGetTable(info, u"MISS_VIEWS", &table, &error), RFC_OK);
  unsigned rows = 0;
  // A row-count fault is reported as an invalid handle.
  EXPECT_EQ(RfcGetRowCount(table, &rows, &error), RFC_INVALID_HANDLE);
  EXPECT_EQ(text(error.message), "fault of the built-in library: getrowcount MISS_VIEWS");
  RfcDestroyFunction(info, &error);
  // A table handle ends with its function.
  EXPECT_EQ(RfcGetRowCount(table, &rows, &error), RFC_INVALID_HANDLE);
  RfcCloseConnection(connection, &error);
}

// With the null-ok quirk a failed logon or lookup gives a null handle while the code says RFC_OK;
// the message and key are still set.
TEST_F(NwLibrary, NullWithCodeOkQuirk) {
  write("SapSim.ini", std::string(kLandscape) + "[library]\nquirk = null-ok\n");
  RFC_ERROR_INFO error;
  EXPECT_EQ(direct("sapbin01", "00", "wrong").open(error), nullptr);
  EXPECT_EQ(error.code, RFC_OK);
  EXPECT_EQ(text(error.message), "Name or password is incorrect (repeat logon)");
  RFC_CONNECTION_HANDLE connection = connect();
  EXPECT_EQ(lookup(connection, "Z_NOTHING", error), nullptr);
  EXPECT_EQ(error.code, RFC_OK);
  EXPECT_EQ(text(error.key), "FU_NOT_FOUND");
  RfcCloseConnection(connection, &error);
}

TEST_F(NwLibrary, VersionAndErrorLogName) {
  // minor starts at 9 so its 0 proves it was written; the major of "750" comes back as 7500.
  unsigned major = 0, minor = 9, patch = 0;
  EXPECT_EQ(text(RfcGetVersion(&major, &minor, &patch)), "750 Patch Level 18");
  EXPECT_EQ(major, 7500u);
  EXPECT_EQ(minor, 0u);
  EXPECT_EQ(patch, 18u);
  reset_library();
  write("SapSim.ini", std::string(kLandscape) + "[library]\nversion = 750 Patch Level 5\n");
  // Null for major and minor is accepted; the patch level comes from the version setting.
  EXPECT_EQ(text(RfcGetVersion(nullptr, nullptr, &patch)), "750 Patch Level 5");
  EXPECT_EQ(patch, 5u);
  RFC_ERROR_INFO error;
  EXPECT_EQ(direct("sapbin01", "00", "wrong").open(error), nullptr);
  // With this version a failed logon logs to dev_rfc.trc, not dev_rfc.log.
  EXPECT_TRUE(exists("dev_rfc.trc"));
  EXPECT_FALSE(exists("dev_rfc.log"));
}

// Two threads log on to a system answering after 100 ms, so their logons overlap; before patch
// level 13 one of them ends in a simulated crash.
TEST_F(NwLibrary, OverlappingLogonsCrashBeforePatchLevel13) {
  for (const char* version : {"750 Patch Level 12", "750 Patch Level 13"}) {
    SCOPED_TRACE(version);
    reset_library();
    write("SapSim.ini", std::string("[B]\nashost = b\nsysnr = 00\nclient = 100\nuser = U\n"
                                    "passwd = p\nlatency_ms = 100\n[library]\nversion = ") +
                            version + "\n");
    std::atomic<int> crashed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
      threads.emplace_back([&] {
        RFC_ERROR_INFO error;
        Logon logon{
            {"ASHOST", "b"}, {"SYSNR", "00"}, {"CLIENT", "100"}, {"USER", "U"}, {"PASSWD", "p"}};
        RFC_CONNECTION_HANDLE handle = logon.open(error);
        if (!handle && error.code == RFC_UNKNOWN_ERROR &&
            text(error.message) ==
                "simulated crash: two RfcOpenConnection at once before 7.50 PL13")
          ++crashed;
        if (handle) RfcCloseConnection(handle, &error);
      });
    }
    for (std::thread& t : threads) t.join();
    // Index 17 is the last digit of "750 Patch Level 1x": '2' expects one crash, '3' none.
    EXPECT_EQ(crashed, version[17] == '2' ? 1 : 0);
  }
}

TEST_F(NwLibrary, OverlappingFirstLookupsCrashBeforePatchLevel13) {
  // latency_ms lands in the landscape's last system section, LKP, which both connections use.
  write("SapSim.ini",
        std::string(kLandscape) + "latency_ms = 100\n[library]\nversion = 750 Patch Level 8\n");
  Logon logon{{"ASHOST", "saplkp01"},
              {"SYSNR", "02"},
              {"CLIENT", "100"},
              {"USER", "MONITOR"},
              {"PASSWD", "p"}};
  // Two connections to one system, so both threads make the first lookup of the same function at
  // once.
  RFC_CONNECTION_HANDLE a = connect(logon), b = connect(logon);
  std::atomic<int> crashed{0};
  auto look = [&](RFC_CONNECTION_HANDLE connection, const char* name) {
    RFC_ERROR_INFO error;
    if (!lookup(connection, name, error) && error.code == RFC_UNKNOWN_ERROR) ++crashed;
  };
  std::thread first(look, a, "RFC_SYSTEM_INFO"), second(look, b, "RFC_SYSTEM_INFO");
  first.join();
  second.join();
  // Exactly one of the overlapping first lookups crashed; the other filled the cache.
  EXPECT_EQ(crashed, 1);
  // A cached lookup is no first one: never a crash.
  std::thread third(look, a, "RFC_SYSTEM_INFO"), fourth(look, b, "RFC_SYSTEM_INFO");
  third.join();
  fourth.join();
  EXPECT_EQ(crashed, 1);
  RFC_ERROR_INFO error;
  RfcCloseConnection(a, &error);
  RfcCloseConnection(b, &error);
}

// The ledger line counts open connections, open functions and round trips: logon, optimised lookup
// and invoke make 3.
TEST_F(NwLibrary, LedgerCountsWhatIsLeftOpen) {
  RFC_CONNECTION_HANDLE connection = connect();
  RFC_ERROR_INFO error;
  RFC_FUNCTION_HANDLE info =
      RfcCreateFunction(lookup(connection, "DB02_DB4_GET_INFO", error), &error);
  ASSERT_EQ(RfcInvoke(connection, info, &error), RFC_OK);
  EXPECT_EQ(ledger_line(), "connections=1 functions=1 round_trips=3");
  RfcDestroyFunction(info, &error);
  // A handle destroyed once is invalid afterwards, and the second destroy doesn't change the
  // counts.
  EXPECT_EQ(RfcDestroyFunction(info, &error), RFC_INVALID_HANDLE);
  RfcCloseConnection(connection, &error);
  EXPECT_EQ(ledger_line(), "connections=0 functions=0 round_trips=3");
}

TEST_F(NwLibrary, ErrorInfoTextsAreCutAndTerminated) {
  // A key of 200 characters, longer than the error structure holds.
  std::string long_key(200, 'K');
  write("SapSim.ini",
        "[L]\nashost = l\nsysnr = 00\nclient = 1\nuser = U\npasswd = p\n"
        "fail = RFC_SYSTEM_INFO receive 2 " +
            long_key + "\n");
  RFC_CONNECTION_HANDLE connection = connect(
      Logon{{"ASHOST", "l"}, {"SYSNR", "00"}, {"CLIENT", "1"}, {"USER", "U"}, {"PASSWD", "p"}});
  RFC_ERROR_INFO error;
  // The pattern shows which bytes the library writes: the key is cut, the other texts and the tail
  // are zeroed.
  std::memset(&error, 0x55, sizeof error);
  RFC_FUNCTION_HANDLE info =
      RfcCreateFunction(lookup(connection, "RFC_SYSTEM_INFO", error), &error);
  EXPECT_EQ(RfcInvoke(connection, info, &error), RFC_ABAP_EXCEPTION);
  // The key is cut to leave room for its terminator.
  EXPECT_EQ(text(error.key), std::string(kErrorKeyLength - 1, 'K'));
  EXPECT_EQ(error.abapMsgClass[0], 0);  // the rest of the structure is cleared
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&error)[sizeof error - 1], 0);
  RfcDestroyFunction(info, &error);
  RfcCloseConnection(connection, &error);
}

TEST_F(NwLibrary, CallRecordWithoutPassword) {
  write("SapSim.ini", std::string(kLandscape) + kLibraryFaults);
  // Records every API call into the file calls in the test's directory until recording is switched
  // off with an empty path.
  record_calls_to((std::filesystem::current_path() / "calls").string());
  RFC_ERROR_INFO error;
  // Only the last directory of the ini path appears in the record.
  EXPECT_EQ(RfcSetIniPath(u"C:\\PRTG\\EXEXML\\", &error), RFC_OK);
  RFC_CONNECTION_HANDLE connection = connect();
  RFC_FUNCTION_HANDLE info =
      RfcCreateFunction(lookup(connection, "RFC_SYSTEM_INFO", error), &error);
  EXPECT_EQ(info, nullptr);  // the landscape's createfunction fault
  RFC_FUNCTION_HANDLE db02 =
      RfcCreateFunction(lookup(connection, "DB02_DB4_GET_INFO", error), &error);
  RfcInvoke(connection, db02, &error);
  RFC_STRUCTURE_HANDLE record = nullptr;
  RfcGetStructure(db02, u"DB02_DISPLAYED_INFO", &record, &error);
  char16_t buffer[8];
  RfcGetChars(record, u"SYSID", buffer, 8, &error);
  RFC_TABLE_HANDLE table = nullptr;
  RfcGetTable(db02, u"MISS_VIEWS", &table, &error);
  unsigned rows = 0;
  RfcGetRowCount(table, &rows, &error);
  RfcDestroyFunction(db02, &error);
  RfcCloseConnection(connection, &error);
  // Closing twice is recorded twice, though the second close finds an invalid handle.
  RfcCloseConnection(connection, &error);
  record_calls_to("");
  // The password shows only as its name, connections as numbers, functions, structures and tables
  // by name, and RfcGetChars with its buffer length.
  EXPECT_EQ(read("calls"),
            "RfcSetIniPath EXEXML\n"
            "RfcOpenConnection ASHOST=sapbin01 SYSNR=00 CLIENT=100 USER=MONITOR PASSWD LANG=D "
            "USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION=1\n"
            "RfcGetFunctionDesc 1 RFC_SYSTEM_INFO\n"
            "RfcCreateFunction RFC_SYSTEM_INFO\n"
            "RfcGetFunctionDesc 1 DB02_DB4_GET_INFO\n"
            "RfcCreateFunction DB02_DB4_GET_INFO\n"
            "RfcInvoke 1 DB02_DB4_GET_INFO\n"
            "RfcGetStructure DB02_DB4_GET_INFO DB02_DISPLAYED_INFO\n"
            "RfcGetChars DB02_DISPLAYED_INFO SYSID 8\n"
            "RfcGetTable DB02_DB4_GET_INFO MISS_VIEWS\n"
            "RfcGetRowCount MISS_VIEWS\n"
            "RfcDestroyFunction DB02_DB4_GET_INFO\n"
            "RfcCloseConnection 1\n"
            "RfcCloseConnection 1\n");
}

}  // namespace
}  // namespace rfcsim::nw
