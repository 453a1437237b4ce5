/*
 * Unit tests of the landscape parser and the destination reader. Each test feeds literal text to a
 * parser, then checks the parsed systems, faults, library settings and problem count, along with
 * the lookups that run on the index built after parsing.
 */
#include "landscape.h"

#include <gtest/gtest.h>

#include "saprfc_ini.h"

namespace rfcsim {
namespace {

TEST(Landscape, SystemsKeysAndLookups) {
  // Mixes CRLF and LF endings, blanks around keys and values, and mixed-case keys, all of which
  // must parse without problems.
  Landscape landscape = parse_landscape(
      "[BIN]\r\n ASHOST = SapBin01 \r\nSysNr=3\nclient=100\nRFCSI.rfcdbsys = ORA\n"
      "rows.addtl_tables = 12\nlatency_ms = 5\n[GW]\ngwhost=g1\ngwserv=s1\n");
  ASSERT_EQ(landscape.systems.size(), 2u);
  const SimSystem* bin = find_by_host(landscape, "sapbin01", 3);
  ASSERT_NE(bin, nullptr);
  EXPECT_EQ(bin->client, "100");
  // Field and table names after the prefix come out upper-cased although the file wrote them in
  // lower case.
  EXPECT_EQ(bin->rfcsi.at("RFCDBSYS"), "ORA");
  EXPECT_EQ(bin->rows.at("ADDTL_TABLES"), 12u);
  EXPECT_EQ(bin->latency_ms, 5u);
  // The same host under another system number finds nothing.
  EXPECT_EQ(find_by_host(landscape, "sapbin01", 0), nullptr);
  // The host is matched without regard to case, so G1 finds g1.
  EXPECT_EQ(find_by_gateway(landscape, "G1", "s1")->name, "GW");
  EXPECT_TRUE(landscape.problems.empty());
}

TEST(Landscape, FaultLines) {
  Landscape landscape = parse_landscape(
      "[A]\nfail = logon\nfail = RFC_SYSTEM_INFO call 1\n"
      "fail = DB02_DB4_GET_INFO receive 2 NO DATA FOUND\nfail = rfc_system_info abort\n"
      "fail = DB02_DB4_GET_INFO abort RfcCall\n[library]\nfail = itdelete miss_views\n"
      "fail = install RFCSI\n");
  const SimSystem& a = landscape.systems.front();
  EXPECT_TRUE(a.fail_logon);
  EXPECT_EQ(a.call_faults.at("RFC_SYSTEM_INFO"), 1);
  EXPECT_EQ(a.receive_faults.at("DB02_DB4_GET_INFO").code, 2);
  EXPECT_EQ(a.receive_faults.at("DB02_DB4_GET_INFO").text, "NO DATA FOUND");
  // An abort line without an operation defaults to RfcReceive, and the lower-case function name is
  // stored upper-cased.
  EXPECT_EQ(a.abort_faults.at("RFC_SYSTEM_INFO"), "RfcReceive");
  EXPECT_EQ(a.abort_faults.at("DB02_DB4_GET_INFO"), "RfcCall");
  EXPECT_EQ(landscape.itdelete_faults.count("MISS_VIEWS"), 1u);
  EXPECT_EQ(landscape.install_faults.count("RFCSI"), 1u);
}

TEST(Landscape, NetWeaverLines) {
  Landscape landscape = parse_landscape(
      "[BIN]\nmshost = SapMs01\nfail = DB02_DB4_GET_INFO unknown\n"
      "fail = lookup rfc_system_info noauth\n[QAS]\nmshost = sapms01\ngroup = SPACE\n"
      "[library]\nfail = createfunction db02_db4_get_info\nfail = getrowcount miss_views\n"
      "version = 750 Patch Level 12\nquirk = null-ok\n");
  EXPECT_TRUE(landscape.problems.empty());
  const SimSystem* bin = find_by_message_server(landscape, "SAPMS01", "bin");
  ASSERT_NE(bin, nullptr);
  // BIN set no group, so it keeps the default PUBLIC.
  EXPECT_EQ(bin->group, "PUBLIC");
  EXPECT_EQ(bin->unknown_functions.count("DB02_DB4_GET_INFO"), 1u);
  EXPECT_EQ(bin->lookup_noauth.count("RFC_SYSTEM_INFO"), 1u);
  EXPECT_EQ(find_by_message_server(landscape, "sapms01", "QAS")->group, "SPACE");
  EXPECT_EQ(find_by_message_server(landscape, "sapms02", "QAS"), nullptr);
  EXPECT_EQ(landscape.createfunction_faults.count("DB02_DB4_GET_INFO"), 1u);
  EXPECT_EQ(landscape.getrowcount_faults.count("MISS_VIEWS"), 1u);
  EXPECT_EQ(landscape.version, "750 Patch Level 12");
  EXPECT_TRUE(landscape.quirk_null_ok);
  // Any quirk other than null-ok is one problem.
  EXPECT_EQ(parse_landscape("[library]\nquirk = other\n").problems.size(), 1u);
}

TEST(Landscape, DuplicateSectionsContinueAndBrokenLinesAreNoted) {
  // Seven problems are expected: the setting before any section, "[B", "junk line", the bad sysnr,
  // the row count above kMaxRows, the unknown fault, and "[]". Because "[B" is refused, the
  // settings after it stay with [A], and "[a]" continues that same system.
  Landscape landscape = parse_landscape(
      "orphan = 1\n[A]\nashost=h\n[B\njunk line\nsysnr = x\nrows.X = 99999999999\n"
      "fail = whatever\n[a]\nclient=100\n[]\n");
  ASSERT_EQ(landscape.systems.size(), 1u);
  EXPECT_EQ(landscape.systems.front().client, "100");
  EXPECT_EQ(landscape.systems.front().ashost, "h");
  EXPECT_EQ(landscape.problems.size(), 7u);
}

TEST(SapRfcIni, DestinationBlocks) {
  // Destinations match without regard to case, so the later "DEST=bin" block leaves the first
  // block's ashost in place. A blank line and CRLF endings do not break a block.
  auto destinations = parse_saprfc_ini(
      "DEST=BIN\r\nTYPE=A\r\nASHOST=sapbin01\r\nSYSNR=00\r\n\r\nDEST=GW\ngwhost=g\ngwserv=s\n"
      "DEST=bin\nASHOST=other\n");
  ASSERT_EQ(destinations.size(), 2u);
  EXPECT_EQ(destinations["BIN"].ashost, "sapbin01");
  EXPECT_EQ(destinations["BIN"].sysnr, "00");
  EXPECT_EQ(destinations["GW"].gwserv, "s");
}

}  // namespace
}  // namespace rfcsim
