#include "rfc/classic/api_calls.h"

#include <gtest/gtest.h>

#include "rfcsim.h"
#include "support/simulated_systems.h"

namespace kestrovan {
namespace {


// The logon texts of the built-in library's systems BIN (host) and GW
// (gateway).
LogonTexts host_logon() {
  return {.destination = "BIN",
          .client = "100",
          .user = "ABC         ",
          .password = "Geheim99  ",
          .language = "E",
          .hostname = "sapbin01",
          .gwhost = "",
          .gwservice = "",
          .sysnr = 2,
          .cpic = false};
}

LogonTexts gateway_logon() {
  LogonTexts texts = host_logon();
  texts.hostname.clear();
  texts.gwhost = "sapgw01";
  texts.gwservice = "sapgw00";
  texts.cpic = true;
  return texts;
}

using ClassicCalls = testing_support::SimulatedSystems;

TEST_F(ClassicCalls, OverlappingConnectionsKeepTheirOwnLogonData) {
  RfcConnection first = RfcConnection::open(host_logon());
  RfcConnection second = RfcConnection::open(gateway_logon());
  ASSERT_TRUE(first.is_open());
  ASSERT_TRUE(second.is_open());
  EXPECT_NE(first.handle(), second.handle());
  EXPECT_EQ(rfcsim::open_connection_count(), 2u);
  RfcConnection moved = std::move(first);
  EXPECT_FALSE(first.is_open());
  first.close();  // a moved-from connection closes nothing
  EXPECT_EQ(rfcsim::open_connection_count(), 2u);
  moved.close();
  moved.close();
  EXPECT_EQ(rfcsim::open_connection_count(), 1u);
}

}  // namespace
}  // namespace kestrovan
