#include "output/fatal_report.h"

#include <gtest/gtest.h>

#include <string>

#include "output/prtg_text.h"
#include "output/result_document.h"

namespace kestrovan {
namespace {

const std::string kReport =
    "RFC error\n"
    "operation/code  : RfcCall <x> & y\n"
    "\n"
    "* Programm aborted...\n"
    "* Error at EoXput-File...\n";

const std::string kEscapedLines =
    "RFC error\n"
    "operation/code  : RfcCall &lt;x&gt; &amp; y\n"
    "\n"
    "* Programm aborted...\n"
    "* Error at EoXput-File...";

// The form of every other error document: the one a run prints for its
// own failures, and the lines that close a global run's open document.
TEST(FatalReport, TakesTheFormsOfTheErrorDocument) {
  ResultDocument document;
  error_document(document, kEscapedLines);
  EXPECT_EQ(fatal_report_document(kReport, false),
            "<Prtg>\n<Error>1</Error>\n<Text>" + kEscapedLines + "</Text>\n</Prtg>\n");
  EXPECT_EQ(fatal_report_document(kReport, true),
            "<Error>1</Error>\n<Text>" + kEscapedLines + "</Text>\n</Prtg>\n");
}

TEST(FatalReport, LongReportIsCutToPrtgsTextLimit) {
  // 2,100 characters, each an entity: the cut counts them, not their bytes,
  // and keeps whole entities.
  const std::string report(2100, '&');
  const std::string text = fatal_report_document(report, false);
  const std::string head = "<Prtg>\n<Error>1</Error>\n<Text>";
  const std::string tail = "</Text>\n</Prtg>\n";
  ASSERT_EQ(text.compare(0, head.size(), head), 0);
  ASSERT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0);
  const std::string lines = text.substr(head.size(), text.size() - head.size() - tail.size());
  // Within the document's capacity first: 2,000 entities would not fit.
  EXPECT_LE(text.size(), kDocumentCapacity);
  EXPECT_EQ(lines.size() % 5, 0u);
  EXPECT_LT(xml_text_characters(lines), kPrtgTextLimit);

  const std::string letters = fatal_report_document(std::string(2100, 'x') + "\n", false);
  EXPECT_EQ(letters, head + std::string(kPrtgTextLimit, 'x') + tail);
}

}  // namespace
}  // namespace kestrovan
