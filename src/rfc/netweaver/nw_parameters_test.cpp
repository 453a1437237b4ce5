/*
 * Checks netweaver_logon_parameters against one base plan. A direct logon must give ASHOST and a
 * two-digit SYSNR ahead of the credentials. A gateway route must be refused with nothing written.
 * A per-destination file must give either the keys of its matching DEST= block or a refusal. Every
 * accepted list ends with the same credential tail, so each case states only the target parameters
 * that come before it.
 */
#include "rfc/netweaver/nw_parameters.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

// Sets every field, including a gateway host and service that no expected list contains, so a case
// that let them through would fail; each test changes only what it checks.
LogonPlan plan() {
  LogonPlan plan;
  plan.destination = "BIN";
  plan.client = "100";
  plan.user = "MONITOR";
  plan.password = "Geheim99";
  plan.language = std::string(1, 'E');  // not "E": GCC 12 warns of a false overlap
  plan.hostname = "sapbin01";
  plan.gwhost = "sapgw01";
  plan.gwservice = "sapgw00";
  plan.sysnr = 2;
  return plan;
}

// The tail every accepted logon ends with, in this order: client, user, password and language,
// then the single-round-trip switch. EXPECT_EQ on the vectors compares the order too.
const LogonParameters kCredentials = {{"CLIENT", "100"},
                                      {"USER", "MONITOR"},
                                      {"PASSWD", "Geheim99"},
                                      {"LANG", "E"},
                                      {"USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION", "1"}};

// Appends kCredentials after the given target pairs; for example, {ASHOST, SYSNR} gives seven
// pairs in all.
LogonParameters with_credentials(LogonParameters first) {
  first.insert(first.end(), kCredentials.begin(), kCredentials.end());
  return first;
}

TEST(NetWeaverLogonParameters, DirectLogonUnpaddedWithTwoDigitSystemNumber) {
  LogonParameters parameters;
  // No refusal means the logon goes ahead; sysnr 2 must come out zero-padded as "02".
  EXPECT_FALSE(netweaver_logon_parameters(plan(), parameters));
  EXPECT_EQ(parameters, with_credentials({{"ASHOST", "sapbin01"}, {"SYSNR", "02"}}));

  // ",HOST=" with nothing: no host, so that the library names it missing.
  LogonPlan no_host = plan();
  no_host.hostname.clear();
  // Zero must still print as "00", while the cleared host must leave no ASHOST pair at all.
  no_host.sysnr = 0;
  EXPECT_FALSE(netweaver_logon_parameters(no_host, parameters));
  EXPECT_EQ(parameters, with_credentials({{"SYSNR", "00"}}));
}

TEST(NetWeaverLogonParameters, R2IsRefusedBeforeAnyLogon) {
  LogonPlan r2 = plan();
  // Only the route changes, so the refusal comes from the gateway route alone; nothing may be
  // written into parameters.
  r2.route = LogonRoute::kGateway;
  LogonParameters parameters;
  LogonRefusal refusal = netweaver_logon_parameters(r2, parameters);
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->find("classic RFC library"), std::string::npos);
  EXPECT_TRUE(parameters.empty());
}

TEST(NetWeaverLogonParameters, PerDestinationBlocks) {
  // One text serves several cases. It opens with leading bytes and a comment line, then has a
  // TYPE=A block. Next comes a lower-case header with blanks around '=' and a CRLF end, which must
  // still match BIN. Its TYPE=B block's ASHOST must be dropped, and a last block bounds it.
  const std::string file =
      "\xEF\xBB\xBF* a comment\n"
      "DEST=OTHER\nTYPE=A\nASHOST=elsewhere\nSYSNR=09\n"
      "dest = bin\r\n"
      "TYPE=B\nMSHOST=sapms01\nR3NAME=BIN\nGROUP=SPACE\nMSSERV=3601\nASHOST=ignored\n"
      "SAPROUTER=/H/router/S/3299/H/\nSNC_MODE=1\nSNC_PARTNERNAME=p:CN=BIN\nSNC_QOP=9\n"
      "SNC_MYNAME=p:CN=ME\nSNC_LIB=/usr/sap/lib/libsapcrypto.so\n"
      "DEST=LAST\nASHOST=last\n";
  // Each case gives the destination, the file text, and either the expected parameters or the
  // exact refusal; an empty refusal means none is expected.
  struct Case {
    const char* what;
    std::string destination, content;
    LogonParameters expected;
    std::string refusal;
  } cases[] = {
      {"TYPE=B with router and SNC", "BIN", file,
       with_credentials({{"MSHOST", "sapms01"},
                         {"R3NAME", "BIN"},
                         {"GROUP", "SPACE"},
                         {"MSSERV", "3601"},
                         {"SAPROUTER", "/H/router/S/3299/H/"},
                         {"SNC_MODE", "1"},
                         {"SNC_PARTNERNAME", "p:CN=BIN"},
                         {"SNC_QOP", "9"},
                         {"SNC_MYNAME", "p:CN=ME"},
                         {"SNC_LIB", "/usr/sap/lib/libsapcrypto.so"}}),
       ""},
      {"TYPE=A, ending at the next block", "OTHER", file,
       with_credentials({{"ASHOST", "elsewhere"}, {"SYSNR", "09"}}), ""},
      {"no block", "PRD", file, {}, "SapRfc.X has no block DEST=PRD"},
      {"an empty file", "PRD", "", {}, "SapRfc.X has no block DEST=PRD"},
      {"relative SNC_LIB",
       "BIN",
       "DEST=BIN\nASHOST=h\nSNC_LIB=sapcrypto.dll\n",
       {},
       "SNC_LIB in SapRfc.X must be an absolute path"},
      {"a Windows path, which this system reads as relative",
       "BIN",
       "DEST=BIN\nASHOST=h\nSNC_LIB=C:\\SAP\\sapcrypto.dll\n",
       {},
       "SNC_LIB in SapRfc.X must be an absolute path"},
      {"an absolute SNC_LIB", "BIN", "DEST=BIN\nASHOST=h\nSNC_LIB=/usr/sap/sapcrypto.so\n",
       with_credentials({{"ASHOST", "h"}, {"SNC_LIB", "/usr/sap/sapcrypto.so"}}), ""},
  };
  // Every case uses the base plan switched to the file route, with the file named SapRfc.X so
  // refusals compare as whole strings.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogonPlan p = plan();
    p.destination = c.destination;
    p.route = LogonRoute::kDestinationFile;
    p.file = {"SapRfc.X", c.content};
    LogonParameters parameters;
    LogonRefusal refusal = netweaver_logon_parameters(p, parameters);
    // value_or("") lets accepted and refused cases share one comparison; refused cases also expect
    // an empty parameter list.
    EXPECT_EQ(refusal.value_or(""), c.refusal);
    EXPECT_EQ(parameters, c.expected);
  }
}

}  // namespace
}  // namespace kestrovan
