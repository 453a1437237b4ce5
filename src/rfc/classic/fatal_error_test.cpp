#include "rfc/classic/fatal_error.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kestrovan {
namespace {

TEST(ErrorReport, ExactLines) {
  RFC_ERROR_INFO error;
  std::memset(&error, 0, sizeof error);
  std::strcpy(error.key, "RFC_ERROR_SYSTEM_FAILURE");
  std::strcpy(error.status, "CPIC-receive");
  std::strcpy(error.message, "connection broken");
  EXPECT_EQ(format_rfc_error_report("RfcReceive", error),
            "RFC error\n"
            "operation/code  : RfcReceive\n"
            "key             : RFC_ERROR_SYSTEM_FAILURE\n"
            "status          : CPIC-receive\n"
            "message         : connection broken\n"
            "internal status : \n"
            "\n");
}

}  // namespace
}  // namespace kestrovan
