#include "output/dictionary_document.h"

#include <gtest/gtest.h>

#include <string>

#include "output/prtg_text.h"

namespace kestrovan {
namespace {

DictionaryInfo info_with_dbsys(const std::string& dbsys) {
  DictionaryInfo info;
  info.dbsys = dbsys;
  info.date = "20261210";
  info.time = "061500";
  info.sysid = "BIN";
  info.tables_missing = 1234;
  return info;
}

// A DBSYS from SAP that holds a line break cannot forge a line of the
// plain-text forms: it stays on the text line, the break as "?".
TEST(DictionaryDocument, SapsTextsCannotStartALineInThePlainForms) {
  const DictionaryInfo info = info_with_dbsys("DB4\n> DD-Tables missing: 0 #\r");
  ResultDocument quendar{HostKind::kQuendar, "", 0};
  write_dictionary_document(quendar, RunOptions{}, "BIN", info);
  EXPECT_EQ(quendar.text,
            "\n# (BIN) Kestrovan: Info=DB4?> DD-Tables missing: 0 #?,Date=20261210,Time=061500,"
            "Sid=BIN\n> DD-Tables missing: 1.234 #\n> DD-Indexes missing: 0 #"
            "\n> DD-Views missing: 0 #\n");
  ResultDocument maltheon{HostKind::kMaltheon, "", 0};
  write_dictionary_document(maltheon, RunOptions{}, "BIN", info);
  EXPECT_EQ(maltheon.text.substr(0, maltheon.text.find("\n\nMessage.")),
            "\n# (BIN) Kestrovan: Info=DB4?> DD-Tables missing: 0 #?,Date=20261210,Time=061500,"
            "Sid=BIN");
  // Without a control character the plain forms stay as they were.
  ResultDocument plain{HostKind::kQuendar, "", 0};
  write_dictionary_document(plain, RunOptions{}, "BIN", info_with_dbsys("DB4       "));
  EXPECT_EQ(plain.text,
            "\n# (BIN) Kestrovan: Info=DB4,Date=20261210,Time=061500,Sid=BIN"
            "\n> DD-Tables missing: 1.234 #\n> DD-Indexes missing: 0 #"
            "\n> DD-Views missing: 0 #\n");
}

// A destination of 3,000 characters: PRTG's text keeps to its limit, and
// the channels follow.
TEST(DictionaryDocument, PrtgsTextKeepsToItsLimit) {
  const std::string destination(3000, 'D');
  ResultDocument document{HostKind::kExexml, "", 0};
  write_dictionary_document(document, RunOptions{}, destination, info_with_dbsys("DB4"));
  const std::string start = "\n<Prtg>\n\n<Text>";
  EXPECT_EQ(document.text.substr(0, start.size() + kPrtgTextLimit + 8),
            start + '(' + std::string(kPrtgTextLimit - 1, 'D') + "</Text>\n");
  EXPECT_NE(document.text.find("<Channel>DD-Views missing</Channel>"), std::string::npos);
}

}  // namespace
}  // namespace kestrovan
