// Test fixture: a fresh working directory with a landscape of the built-in
// library (BIN reached by host sapbin01 and system number 2, GW by gateway
// sapgw01 and service sapgw00; both client 100, user ABC, password
// Geheim99). Afterwards no connection may be left open.
#pragma once

#include <gtest/gtest.h>

#include "rfcsim.h"
#include "support/test_directory.h"

namespace kestrovan::testing_support {

class SimulatedSystems : public TestDirectory {
 protected:
  void SetUp() override {
    TestDirectory::SetUp();
    rfcsim::reset_library();
    write("SapSim.ini",
          "[BIN]\nashost=sapbin01\nsysnr=2\nclient=100\nuser=abc\npasswd=Geheim99\n"
          "[GW]\ngwhost=sapgw01\ngwserv=sapgw00\nclient=100\nuser=abc\npasswd=Geheim99\n");
  }
  void TearDown() override {
    EXPECT_EQ(rfcsim::open_connection_count(), 0u) << "a connection was left open";
    rfcsim::reset_library();
    TestDirectory::TearDown();
  }
};

}  // namespace kestrovan::testing_support
