/*
 * Checks the exact lines of the RFC error report and that a password never appears in it, even
 * when it sits in the operation's own text.
 */
#include "rfc/classic/fatal_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/secret_text.h"

namespace kestrovan {
namespace {

TEST(ErrorReport, ExactLines) {
  RFC_ERROR_INFO error;
  // Zeroing first leaves the unset fields, such as intstat, empty, which gives the bare "internal
  // status : " line.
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

// Every field the library gives, the operation's text as well, is withheld
// whole when it holds the password.
TEST(ErrorReport, NoFieldShowsThePassword) {
  RFC_ERROR_INFO error;
  std::memset(&error, 0, sizeof error);
  std::strcpy(error.key, "RFC_ERROR_LOGON_FAILURE");
  std::strcpy(error.message, "password 'Geheim99' incorrect");
  // Both the operation text and the message contain the password, so this checks every field at
  // once.
  const std::string report =
      format_rfc_error_report("RfcOpenEx PASSWD=Geheim99", error, "Geheim99");
  EXPECT_EQ(report.find("Geheim99"), std::string::npos) << report;
  // The whole operation text is replaced by kWithheldText, not only the part that is the password.
  EXPECT_NE(report.find("operation/code  : " + std::string(kWithheldText)), std::string::npos)
      << report;
}

}  // namespace
}  // namespace kestrovan
