// The built-in library driven through the RFC API itself, as the sensor
// drives it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "landscape.h"
#include "rfc_api.h"
#include "rfcsim.h"
#include "support/test_directory.h"

namespace rfcsim {
namespace {

using kestrovan::testing_support::TestDirectory;

// Landscape read by the library from SapSim.ini: each bracketed section is one system found by
// host and system number, and the tests below expect rfcsi.* and rows.* keys to fill the replies,
// each fail line to inject one fault, and the library section to make ItCreate of MISS_VIEWS and
// installing BROKEN fail; for example rows.ADDTL_TABLES = 3 gives three lines for BIN's
// ADDTL_TABLES, and the call 7 line makes RfcCall return 7.
const char kLandscape[] = R"(# test landscape
[BIN]
ashost = sapbin01
sysnr = 00
gwhost = sapgw01
gwserv = sapgw00
client = 100
user = monitor
passwd = Geheim99
rfcsi.RFCDBSYS = ORA
db02.FS_A_DATE = 20261210
rows.ADDTL_TABLES = 3
[QAS]
ashost = sapqas01
sysnr = 2
client = 200
user = MONITOR
passwd = secret
fail = RFC_SYSTEM_INFO receive 2 NOT_AUTHORIZED
fail = DB02_DB4_GET_INFO call 7
[ABT]
ashost = sapabt01
sysnr = 0
client = 100
user = u1
passwd = p1
fail = RFC_SYSTEM_INFO abort CPIC-receive
fail = DB02_DB4_GET_INFO unknown
[library]
fail = itcreate MISS_VIEWS
fail = install BROKEN
)";

// A small structure: a 4-character field, an integer and a 3-character field.
RFC_TYPE_ELEMENT kSmall[] = {{const_cast<char*>("RFCDBSYS"), TYPC, 4, 0, 0},
                             {const_cast<char*>("COUNT"), TYPINT, 4, 0, 0},
                             {const_cast<char*>("RFCSYSID"), TYPC, 3, 0, 0}};
// One 40-character field, so every dictionary table row is 40 bytes, matching kRowLength below.
RFC_TYPE_ELEMENT kRow[] = {{const_cast<char*>("NAME"), TYPC, 40, 0, 0}};

// Global because the abort handler is a plain function with no context argument; SetUp clears it
// so a value from an earlier test cannot satisfy a later check.
std::string last_operation;
void SAP_API record_operation(rfc_char_t* operation) { last_operation = operation; }

// reset_library runs both before and after each test, so installed structures, handlers and tables
// from one test do not carry into the next; the landscape is written fresh each time, and tests
// that need another one overwrite it.
class Library : public TestDirectory {
 protected:
  void SetUp() override {
    TestDirectory::SetUp();
    reset_library();
    last_operation.clear();
    write("SapSim.ini", kLandscape);
  }
  void TearDown() override {
    reset_library();
    TestDirectory::TearDown();
  }

  // The destination name is always BIN, yet the Faults test reaches QAS through this helper, so
  // the tests expect a system to be chosen by host and system number, not by destination; the
  // client defaults to 100.
  static RFC_HANDLE open_r3(const char* host, int sysnr, const char* user, const char* password,
                            const char* client = "100") {
    RFC_CONNOPT_R3ONLY r3 = {const_cast<char*>(host), sysnr, nullptr, nullptr};
    RFC_OPTIONS options = {const_cast<char*>("BIN"),
                           RFC_MODE_R3ONLY,
                           &r3,
                           const_cast<char*>(client),
                           const_cast<char*>(user),
                           const_cast<char*>(password),
                           const_cast<char*>("E"),
                           0};
    return RfcOpen(&options);
  }

  // Returns 0 when installation fails, after recording a test failure, so later calls see an
  // invalid type handle rather than garbage.
  static RFC_TYPEHANDLE install(const char* name, RFC_TYPE_ELEMENT* elements, unsigned count) {
    RFC_TYPEHANDLE handle = 0;
    EXPECT_EQ(RfcInstallStructure(const_cast<char*>(name), elements, count, &handle), RFC_OK);
    return handle;
  }

  // Zero-initialised so the message is an empty string if RfcLastError leaves it untouched.
  static std::string last_message() {
    RFC_ERROR_INFO error{};
    RfcLastError(&error);
    return error.message;
  }
};

// Three routes to the same system: the first expects the host and user to match regardless of case
// and trailing blanks in user and password to be ignored; the third resolves DEST through a
// CRLF-terminated SapRfc.ini; successful logons must leave no trace file.
TEST_F(Library, LogonByHostCpicAndConnectString) {
  EXPECT_NE(open_r3("SAPBIN01", 0, "MONITOR     ", "Geheim99  "), RFC_HANDLE_NULL);

  RFC_CONNOPT_CPIC cpic = {const_cast<char*>("sapgw01"), const_cast<char*>("sapgw00")};
  RFC_OPTIONS options = {const_cast<char*>("BIN"),
                         RFC_MODE_CPIC,
                         &cpic,
                         const_cast<char*>("100"),
                         const_cast<char*>("monitor"),
                         const_cast<char*>("Geheim99"),
                         const_cast<char*>("E"),
                         0};
  EXPECT_NE(RfcOpen(&options), RFC_HANDLE_NULL);

  write("SapRfc.ini", "DEST=BIN\r\nTYPE=A\r\nASHOST=sapbin01\r\nSYSNR=00\r\n");
  std::string connect = "CLIENT=100 USER=MONITOR PASSWD=Geheim99 LANG=D DEST=BIN";
  RFC_ERROR_INFO_EX error{};
  EXPECT_NE(RfcOpenEx(connect.data(), &error), RFC_HANDLE_NULL);
  EXPECT_FALSE(exists("Dev_Rfc.Trc"));
}

// Each row is a refused logon: wrong password, wrong client, a system number no section has, and a
// null host.
TEST_F(Library, RefusedLogonsWriteATraceBlock) {
  struct Row {
    const char* host;
    int sysnr;
    const char* password;
    const char* client;
    std::string trace;
  };
  const Row rows[] = {
      {"sapbin01", 0, "wrong", "100", "Name or password is incorrect (repeat logon)"},
      {"sapbin01", 0, "Geheim99", "200", "logon to BIN client 200 user MONITOR refused"},
      {"sapbin01", 1, "Geheim99", "100", "no system of SapSim.ini answers at host sapbin01"},
      {nullptr, 0, "Geheim99", "100", "partner host  system number 0 not reached"},
  };
  for (const Row& row : rows) {
    // Removed first so the file read afterwards holds only the block written by this logon.
    std::remove("Dev_Rfc.Trc");
    EXPECT_EQ(open_r3(row.host, row.sysnr, "monitor", row.password, row.client), RFC_HANDLE_NULL);
    std::string trace = read("Dev_Rfc.Trc");
    // rfind at position 0 only matches at the start, so this checks that the trace begins with the
    // block header.
    EXPECT_EQ(trace.rfind("**** ERROR file opened at ", 0), 0u) << trace;
    EXPECT_NE(trace.find(row.trace), std::string::npos) << trace;
    // Every refusal must be traced without echoing the password it was given.
    EXPECT_EQ(trace.find(row.password), std::string::npos) << "password in the trace";
  }
}

// With no landscape file there is nothing to match, so even the logon that succeeds elsewhere is
// refused and traced.
TEST_F(Library, WithoutLandscapeEveryLogonIsRefused) {
  std::remove("SapSim.ini");
  EXPECT_EQ(open_r3("sapbin01", 0, "monitor", "Geheim99"), RFC_HANDLE_NULL);
  EXPECT_NE(read("Dev_Rfc.Trc").find("no SapSim.ini found"), std::string::npos);
}

// The 11-byte record (4 + 4 + 3) is prefilled with x so any byte the receive fails to write would
// show: the expected text is ORA blank-padded to 4 from the landscape, a zero integer since no
// COUNT key exists, and BIN, the section name.
TEST_F(Library, SystemInformationFromTheLandscape) {
  RFC_HANDLE handle = open_r3("sapbin01", 0, "monitor", "Geheim99");
  RFC_TYPEHANDLE small = install("SMALL", kSmall, 3);
  char record[11];
  std::memset(record, 'x', sizeof record);
  std::int32_t resources = -1;
  RFC_PARAMETER receive[] = {{const_cast<char*>("CURRENT_RESOURCES"), 17, TYPINT, 4, &resources},
                             {const_cast<char*>("RFCSI_EXPORT"), 12, small, 11, record},
                             {nullptr, 0, 0, 0, nullptr}};
  RFC_PARAMETER none[] = {{nullptr, 0, 0, 0, nullptr}};
  RFC_TABLE no_tables[] = {{nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0}};
  ASSERT_EQ(RfcCall(handle, const_cast<char*>("RFC_SYSTEM_INFO"), none, no_tables), RFC_OK);
  char* exception = nullptr;
  ASSERT_EQ(RfcReceive(handle, receive, no_tables, &exception), RFC_OK);
  EXPECT_EQ(std::string(record, 4), "ORA ");
  EXPECT_EQ(std::string(record + 8, 3), "BIN");
  std::int32_t zero = 0;
  EXPECT_EQ(std::memcmp(record + 4, &zero, 4), 0);
  EXPECT_EQ(resources, 5);
}

// ADDTL_TABLES gets the 3 rows set in the landscape; MISS_INDEX has no rows key and stays empty.
TEST_F(Library, DictionaryRowsGoIntoTheCallersTables) {
  RFC_HANDLE handle = open_r3("sapbin01", 0, "monitor", "Geheim99");
  RFC_TYPEHANDLE row = install("MISSOBJ", kRow, 1);
  ITAB_H tables[2] = {ItCreate(const_cast<char*>("ADDTL_TABLES"), 40, 0, 0),
                      ItCreate(const_cast<char*>("MISS_INDEX"), 40, 0, 0)};
  RFC_TABLE list[] = {
      {const_cast<char*>("ADDTL_TABLES"), 12, row, 40, tables[0], RFC_ITMODE_BYREFERENCE, 0},
      {const_cast<char*>("MISS_INDEX"), 10, row, 40, tables[1], RFC_ITMODE_BYREFERENCE, 0},
      {nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0}};
  RFC_PARAMETER none[] = {{nullptr, 0, 0, 0, nullptr}};
  ASSERT_EQ(RfcCall(handle, const_cast<char*>("DB02_DB4_GET_INFO"), none, list), RFC_OK);
  char* exception = nullptr;
  ASSERT_EQ(RfcReceive(handle, none, list, &exception), RFC_OK);
  EXPECT_EQ(ItFill(tables[0]), 3u);
  EXPECT_EQ(ItFill(tables[1]), 0u);
  // Lines are numbered from 1; only the first 6 bytes are compared because the rest of the 40 is
  // the generated name and padding.
  EXPECT_EQ(std::string(static_cast<char*>(ItGetLine(tables[0], 1)), 6), "ZADDTL");
  EXPECT_EQ(ItDelete(tables[0]), 0);
  EXPECT_EQ(ItDelete(tables[1]), 0);
}

// A system whose six tables hold the most rows the landscape allows.
const char kLargeLandscape[] = R"([BIG]
ashost = sapbig01
sysnr = 00
client = 100
user = monitor
passwd = Geheim99
rows.ADDTL_TABLES = 1000000
rows.ADDTL_INDEX = 1000000
rows.ADDTL_VIEWS = 1000000
rows.MISS_TABLES = 1000000
rows.MISS_INDEX = 1000000
rows.MISS_VIEWS = 1000000
)";
// Order matches the six rows keys of kLargeLandscape; tables[5] is MISS_VIEWS.
constexpr const char* kSixTables[] = {"ADDTL_TABLES", "ADDTL_INDEX", "ADDTL_VIEWS",
                                      "MISS_TABLES",  "MISS_INDEX",  "MISS_VIEWS"};
constexpr unsigned kRowLength = 40;

// Logs on to BIG and receives DB02_DB4_GET_INFO into six new tables.
std::vector<ITAB_H> receive_six_large_tables(RFC_TYPEHANDLE row) {
  // On a failed call or receive the handles are dropped and an empty vector is returned, which
  // callers detect by size; on success the tables stay open after RfcClose and the caller must
  // delete them.
  RFC_CONNOPT_R3ONLY r3 = {const_cast<char*>("sapbig01"), 0, nullptr, nullptr};
  RFC_OPTIONS options = {const_cast<char*>("BIG"),
                         RFC_MODE_R3ONLY,
                         &r3,
                         const_cast<char*>("100"),
                         const_cast<char*>("monitor"),
                         const_cast<char*>("Geheim99"),
                         const_cast<char*>("E"),
                         0};
  RFC_HANDLE handle = RfcOpen(&options);
  std::vector<ITAB_H> tables;
  std::vector<RFC_TABLE> list;
  for (const char* name : kSixTables) {
    tables.push_back(ItCreate(const_cast<char*>(name), kRowLength, 0, 0));
    list.push_back({const_cast<char*>(name), static_cast<unsigned>(std::strlen(name)), row,
                    kRowLength, tables.back(), RFC_ITMODE_BYREFERENCE, 0});
  }
  list.push_back({nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0});
  RFC_PARAMETER none[] = {{nullptr, 0, 0, 0, nullptr}};
  char* exception = nullptr;
  if (RfcCall(handle, const_cast<char*>("DB02_DB4_GET_INFO"), none, list.data()) != RFC_OK ||
      RfcReceive(handle, none, list.data(), &exception) != RFC_OK) {
    tables.clear();
  }
  RfcClose(handle);
  return tables;
}

// Lines carry no terminating zero, so exactly kRowLength bytes are copied; a null line (index 0 or
// past the fill) becomes (none).
std::string line_of(ITAB_H table, unsigned line) {
  const char* text = static_cast<const char*>(ItGetLine(table, line));
  return text ? std::string(text, kRowLength) : "(none)";
}

// Blank-pads to 40 bytes; text must be no longer than kRowLength.
std::string padded(const std::string& text) {
  return text + std::string(kRowLength - text.size(), ' ');
}

TEST_F(Library, FilledRowsAreCountedAndMadeWhenAskedFor) {
  write("SapSim.ini", kLargeLandscape);
  RFC_TYPEHANDLE row = install("MISSOBJ", kRow, 1);
  // A line the caller appended before the receive comes first.
  ITAB_H before = ItCreate(const_cast<char*>("ADDTL_TABLES"), kRowLength, 0, 0);
  std::memcpy(ItAppLine(before), padded("OWN").data(), kRowLength);
  ItDelete(before);

  std::vector<ITAB_H> tables = receive_six_large_tables(row);
  ASSERT_EQ(tables.size(), 6u);
  for (ITAB_H table : tables) EXPECT_EQ(ItFill(table), kMaxRows);
  EXPECT_EQ(line_of(tables[0], 1), padded("ZADDTL_TABLES_000001"));
  EXPECT_EQ(line_of(tables[5], 4711), padded("ZMISS_VIEWS_004711"));
  EXPECT_EQ(line_of(tables[5], kMaxRows), padded("ZMISS_VIEWS_1000000"));
  EXPECT_EQ(line_of(tables[5], kMaxRows + 1), "(none)");
  EXPECT_EQ(line_of(tables[5], 0), "(none)");
  // A line appended after them follows them.
  std::memcpy(ItAppLine(tables[5]), padded("APPENDED").data(), kRowLength);
  EXPECT_EQ(ItFill(tables[5]), kMaxRows + 1);
  EXPECT_EQ(line_of(tables[5], kMaxRows + 1), padded("APPENDED"));
  EXPECT_EQ(line_of(tables[5], 2), padded("ZMISS_VIEWS_000002"));
  for (ITAB_H table : tables) EXPECT_EQ(ItDelete(table), 0);
  // Counts zero only if the earlier table and all six received ones were deleted.
  EXPECT_EQ(open_table_count(), 0u);
}

// The peak memory of a process that receives six tables of 1,000,000 rows
// (as rows they took some 570 MB). Measured in a child process, whose peak
// holds only this work and what it inherited.
constexpr long kPeakLimitKiB = 64 * 1024;

// Runs in the child that EXPECT_EXIT starts, so ru_maxrss (KiB on Linux) covers only this work; 6
// × 1,000,000 lines × 40 bytes is 240,000,000 bytes of row data, far above the 65,536 KiB limit,
// so the limit can only be met if the lines are not all held at once.
void receive_and_report_peak() {
  RFC_TYPEHANDLE row = 0;
  RfcInstallStructure(const_cast<char*>("MISSOBJ"), kRow, 1, &row);
  std::vector<ITAB_H> tables = receive_six_large_tables(row);
  unsigned long rows = 0;
  for (ITAB_H table : tables) rows += ItFill(table);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr, "rows %lu, peak %ld KiB\n", rows, usage.ru_maxrss);
  // Exit 0 needs both the full 6,000,000 lines and a peak below the limit; a failed receive leaves
  // rows at 0 and exits 1.
  std::exit(rows == 6 * kMaxRows && usage.ru_maxrss < kPeakLimitKiB ? 0 : 1);
}

TEST_F(Library, SixFullTablesKeepMemorySmall) {
  write("SapSim.ini", kLargeLandscape);
  // The regular expression matches the stderr line printed above, so a wrong row count also shows
  // in the message.
  EXPECT_EXIT(receive_and_report_peak(), testing::ExitedWithCode(0), "rows 6000000, peak");
}

// The QAS fail lines turn the receive of RFC_SYSTEM_INFO into an application exception named
// NOT_AUTHORIZED, and the call of DB02_DB4_GET_INFO into return code 7, with the fault echoed to
// the trace.
TEST_F(Library, Faults) {
  RFC_HANDLE handle = open_r3("sapqas01", 2, "monitor", "secret", "200");
  ASSERT_NE(handle, RFC_HANDLE_NULL);
  RFC_PARAMETER none[] = {{nullptr, 0, 0, 0, nullptr}};
  RFC_TABLE no_tables[] = {{nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0}};
  char* exception = nullptr;
  ASSERT_EQ(RfcCall(handle, const_cast<char*>("RFC_SYSTEM_INFO"), none, no_tables), RFC_OK);
  EXPECT_EQ(RfcReceive(handle, none, no_tables, &exception), RFC_EXCEPTION);
  ASSERT_NE(exception, nullptr);
  EXPECT_STREQ(exception, "NOT_AUTHORIZED");
  EXPECT_EQ(RfcCall(handle, const_cast<char*>("DB02_DB4_GET_INFO"), none, no_tables), 7);
  EXPECT_NE(read("Dev_Rfc.Trc").find("DB02_DB4_GET_INFO call 7"), std::string::npos);

  RFC_TYPEHANDLE ignored = 0;
  // The library section's faults apply whatever system is logged on: BROKEN cannot be installed
  // and ItCreate of MISS_VIEWS returns null with a readable last error.
  EXPECT_NE(RfcInstallStructure(const_cast<char*>("BROKEN"), kRow, 1, &ignored), RFC_OK);
  EXPECT_EQ(ItCreate(const_cast<char*>("MISS_VIEWS"), 40, 0, 0), nullptr);
  EXPECT_NE(last_message().find("ItCreate MISS_VIEWS failed"), std::string::npos);
}

// A system without the function module: the system exception of an unknown
// module. A logon and each call with its receive are one round trip each.
TEST_F(Library, UnknownFunctionModuleAndRoundTrips) {
  // The logon itself is expected to count as the first round trip.
  RFC_HANDLE handle = open_r3("sapabt01", 0, "u1", "p1");
  ASSERT_NE(handle, RFC_HANDLE_NULL);
  EXPECT_EQ(round_trip_count(), 1u);
  RFC_PARAMETER none[] = {{nullptr, 0, 0, 0, nullptr}};
  RFC_TABLE no_tables[] = {{nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0}};
  char* exception = nullptr;
  ASSERT_EQ(RfcCall(handle, const_cast<char*>("DB02_DB4_GET_INFO"), none, no_tables), RFC_OK);
  EXPECT_EQ(RfcReceive(handle, none, no_tables, &exception), RFC_SYS_EXCEPTION);
  ASSERT_NE(exception, nullptr);
  EXPECT_STREQ(exception, "FUNCTION_NOT_FOUND");
  EXPECT_NE(read("Dev_Rfc.Trc").find("======> the simulated system ABT lacks DB02_DB4_GET_INFO"),
            std::string::npos);
  // Call and receive together add exactly one round trip, not two.
  EXPECT_EQ(round_trip_count(), 2u);
  RfcClose(handle);
}

// The abort handler given to RfcEnvironment is expected to receive the operation named in ABT's
// abort line when the receive breaks; the lowercase-u user in the landscape still accepts U1.
TEST_F(Library, AbortCallsTheInstalledHandler) {
  RFC_ENV environment = {record_operation, nullptr};
  RfcEnvironment(&environment);
  RFC_HANDLE handle = open_r3("sapabt01", 0, "U1", "p1");
  RFC_PARAMETER none[] = {{nullptr, 0, 0, 0, nullptr}};
  RFC_TABLE no_tables[] = {{nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0}};
  char* exception = nullptr;
  ASSERT_EQ(RfcCall(handle, const_cast<char*>("RFC_SYSTEM_INFO"), none, no_tables), RFC_OK);
  EXPECT_NE(RfcReceive(handle, none, no_tables, &exception), RFC_OK);
  EXPECT_EQ(last_operation, "CPIC-receive");
  RFC_ERROR_INFO error{};
  RfcLastError(&error);
  EXPECT_STREQ(error.key, "RFC_ERROR_SYSTEM_FAILURE");
  EXPECT_NE(std::string(error.message).find("broken during RFC_SYSTEM_INFO"), std::string::npos);
}

TEST_F(Library, UsageChecksRefuseMistakes) {
  RFC_HANDLE handle = open_r3("sapbin01", 0, "monitor", "Geheim99");
  RFC_TYPEHANDLE small = install("SMALL", kSmall, 3);
  RFC_TYPEHANDLE row = install("MISSOBJ", kRow, 1);
  ITAB_H table = ItCreate(const_cast<char*>("ADDTL_TABLES"), 30, 0, 0);
  char record[64];
  RFC_PARAMETER none[] = {{nullptr, 0, 0, 0, nullptr}};
  RFC_TABLE no_tables[] = {{nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0}};
  char* exception = nullptr;

  // 12 bytes against a structure of 11, and a type handle never returned by RfcInstallStructure;
  // record is 64 bytes, so a write past 11 stays inside the buffer, and each case gets its own
  // successful call before the refused receive.
  RFC_PARAMETER wrong_length[] = {{const_cast<char*>("RFCSI_EXPORT"), 12, small, 12, record},
                                  {nullptr, 0, 0, 0, nullptr}};
  RFC_PARAMETER never_installed[] = {{const_cast<char*>("RFCSI_EXPORT"), 12, 4711, 11, record},
                                     {nullptr, 0, 0, 0, nullptr}};
  for (RFC_PARAMETER* parameters : {wrong_length, never_installed}) {
    ASSERT_EQ(RfcCall(handle, const_cast<char*>("RFC_SYSTEM_INFO"), none, no_tables), RFC_OK);
    EXPECT_EQ(RfcReceive(handle, parameters, no_tables, &exception), RFC_FAILURE);
  }
  // The table was created with 30-byte lines but is declared as 40, so the call is refused before
  // any round trip and the trace names the real length.
  RFC_TABLE mismatched[] = {
      {const_cast<char*>("ADDTL_TABLES"), 12, row, 40, table, RFC_ITMODE_BYREFERENCE, 0},
      {nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0}};
  EXPECT_EQ(RfcCall(handle, const_cast<char*>("DB02_DB4_GET_INFO"), none, mismatched), RFC_FAILURE);
  EXPECT_NE(read("Dev_Rfc.Trc").find("created with line length 30"), std::string::npos);
  // Offsetting the open handle by 99 gives one that was never returned by a logon.
  EXPECT_EQ(RfcCall(handle + 99, const_cast<char*>("RFC_SYSTEM_INFO"), none, no_tables),
            RFC_FAILURE);
  EXPECT_NE(last_message().find("invalid handle"), std::string::npos);
  ItDelete(table);
}

}  // namespace
}  // namespace rfcsim
