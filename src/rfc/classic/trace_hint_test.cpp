/*
 * Checks trace_hint against trace files written into a test directory. It covers which line's text
 * wins, how a later "**** ERROR" header clears an earlier text, and when short or empty texts fall
 * back to the check hint. It also checks that a text holding one of the given passwords is
 * withheld, and the hint when no file exists.
 */
#include "rfc/classic/trace_hint.h"

#include <gtest/gtest.h>

#include "support/test_directory.h"

namespace kestrovan {
namespace {

using testing_support::TestDirectory;

class TraceHint : public TestDirectory {};

TEST_F(TraceHint, LineRules) {
  struct Row {
    std::string trace;
    std::string hint;
  };
  // The 120-character row comes back as 87 characters because lines are read to the 99-character
  // limit and the text starts after the 12-character "ERROR" prefix: 99 − 12 = 87. A later
  // "======> " line with nothing after it empties an earlier text.
  const Row rows[] = {
      {"**** ERROR file opened at 20261210 070512\nERROR       partner not reached\n"
       "       ======> no system answers\n",
       " - no system answers"},
      {"**** ERROR file opened\nERROR       first\n**** ERROR file opened\nERROR       second\n",
       " - second"},
      {"ERROR       text\n**** ERROR file opened\n", " - Please Check Trace-File !"},
      {"ERROR       \n", " - Please Check Trace-File !"},
      {"ERROR  short\n", " - Please Check Trace-File !"},
      {"other line\n", " - Please Check Trace-File !"},
      {"", " - Please Check Trace-File !"},
      {"ERROR       with CR\r\n", " - with CR"},
      {"ERROR       no final line end", " - no final line end"},
      {"xxxxxxx======> detail after seven\n", " - detail after seven"},
      {"ERROR       first\nxxxxxxx======> \n", " - Please Check Trace-File !"},
      {"ERROR       " + std::string(120, 'z') + "\n", " - " + std::string(87, 'z')},
  };
  for (const Row& row : rows) {
    write("Dev_Rfc.Trc", row.trace);
    EXPECT_EQ(trace_hint("Dev_Rfc.Trc"), row.hint) << row.trace;
  }
}

TEST_F(TraceHint, ATextHoldingAnyOfThePasswordsIsWithheld) {
  write("Dev_Rfc.Trc", "ERROR       password 'Other777' incorrect\n");
  EXPECT_EQ(trace_hint("Dev_Rfc.Trc", {"Geheim99", "Other777"}),
            " - the RFC library's text held the password and is withheld");
  EXPECT_EQ(trace_hint("Dev_Rfc.Trc", {"Geheim99"}), " - password 'Other777' incorrect");
}

TEST_F(TraceHint, NoTraceFile) { EXPECT_EQ(trace_hint("Dev_Rfc.Trc"), " - Look for Trace-File"); }

}  // namespace
}  // namespace kestrovan
