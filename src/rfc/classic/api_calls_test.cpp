#include "rfc/classic/api_calls.h"

#include <gtest/gtest.h>

#include "rfcsim.h"
#include "support/simulated_systems.h"

namespace kestrovan {
namespace {

// The logon plans of the built-in library's systems BIN (host) and GW
// (gateway).
LogonPlan host_logon() {
  LogonPlan plan;
  plan.destination = "BIN";
  plan.client = "100";
  plan.user = "ABC";
  plan.password = "Geheim99";
  plan.language = std::string("E");  // g++ 12 falsely warns (-Wrestrict) on = "E"
  plan.hostname = "sapbin01";
  plan.sysnr = 2;
  return plan;
}

LogonPlan gateway_logon() {
  LogonPlan plan = host_logon();
  plan.route = LogonRoute::kGateway;
  plan.hostname.clear();
  plan.gwhost = "sapgw01";
  plan.gwservice = "sapgw00";
  return plan;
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
