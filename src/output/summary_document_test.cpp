/*
 * Tests summary_parts_text with hand-built parts and byte rooms, and write_summary_document end to
 * end. The end-to-end tests cover which hosts get the extras, how a long item is cut, and whether
 * the five channels keep their reserve after a long text. The expected values are built from a
 * known line length so every cut lands at a computed position.
 */
#include "output/summary_document.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "output/prtg_text.h"

namespace kestrovan {
namespace {

// Far more bytes than any text here, so only PRTG's character limit can cut.
constexpr std::size_t kAmpleRoom = 100000;

// Only the counts are set; every list stays empty.
ListingSummary counted(std::string item, unsigned systems, unsigned processed, unsigned failed,
                       unsigned profiles_missing) {
  ListingSummary summary;
  summary.item = std::move(item);
  summary.systems = systems;
  summary.processed = processed;
  summary.failed = failed;
  summary.profiles_missing = profiles_missing;
  return summary;
}

// The failed systems' names alone, as summary_parts_text gets them when
// nothing else has entries.
std::string failed_text(const std::string& line, const std::vector<std::string>& failed,
                        std::size_t room) {
  // The empty "missing objects" part shows that a part without entries writes no heading.
  return summary_parts_text(line, {{"missing objects", {}}, {"failed", failed}}, room);
}

TEST(SummaryPartsText, WholeEntriesWithinPrtgsTextLimit) {
  const std::string line = "(***) P: NoSystems=9, Processed=0, Failed=9";
  // The 43-character line plus " - failed: " makes 54.
  const std::string head = line + " - failed: ";  // 54 characters
  ASSERT_EQ(head.size(), 54u);
  // 19 names of 98 characters: 54 + 98 + 18 * 100 = 1,952 characters.
  std::vector<std::string> nineteen;
  std::string named = head;
  for (char c = 'a'; c < 'a' + 19; ++c) {
    nineteen.push_back(std::string(98, c));
    named += (c == 'a' ? "" : ", ") + nineteen.back();
  }
  ASSERT_EQ(named.size(), 1952u);
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> names = nineteen;
    names.insert(names.end(), more.begin(), more.end());
    return names;
  };
  // 1952 + ", " + 46 is exactly 2000, the limit; 47 is one over. 1952 + 2 + 44 = 1998 fits alone,
  // but since "B" follows, the " ..." it needs makes 2002.
  const std::string last46(46, 'z'), last47(47, 'z'), name44(44, 'y');

  struct Case {
    const char* what;
    std::vector<std::string> failed;
    std::string text;
  } cases[] = {
      {"none failed: the summary line alone", {}, line},
      {"all fit", {"BIN.P00", "A&B.P00"}, head + "BIN.P00, A&B.P00"},
      {"the last name ends right at the limit: no mark", with({last46}), named + ", " + last46},
      {"one character more: the last name goes, the mark says so", with({last47}), named + " ..."},
      {"a name that fits, but not with the mark that must follow it", with({name44, "B"}),
       named + " ..."},
      {"not even the first name fits: no heading without an entry",
       {std::string(1990, 'q')},
       line + " ..."},
  };
  for (const Case& c : cases) {
    const std::string text = failed_text(line, c.failed, kAmpleRoom);
    EXPECT_EQ(text, c.text) << c.what;
    // Every entry here is ASCII without markup, so bytes equal characters.
    EXPECT_LE(text.size(), kPrtgTextLimit) << c.what;
  }
}

// The parts in their order, each only with entries; the mark of a cut also
// when the entries that do not fit belong to a later part.
TEST(SummaryPartsText, PartsInOrderAndACutAcrossThem) {
  const std::string line = "(***) P: NoSystems=5, Processed=2, Failed=2";
  const std::vector<SummaryPart> parts = {
      {"missing objects", {"BIN.P00"}},
      {"failed", {"REF.P00 (1011)", "DR2.P00 (Not Found)"}},
      {"profiles missing", {}},
      {"last failure", {"REF.P00: Error 1011: RFC-Open for REF failed !"}},
  };
  const std::string whole =
      line +
      " - missing objects: BIN.P00 - failed: REF.P00 (1011), DR2.P00 (Not Found) - last failure: "
      "REF.P00: Error 1011: RFC-Open for REF failed !";
  EXPECT_EQ(summary_parts_text(line, parts, kAmpleRoom), whole);
  // Room for all but the last failure: the failed systems stay whole.
  const std::string cut =
      line + " - missing objects: BIN.P00 - failed: REF.P00 (1011), DR2.P00 (Not Found) ...";
  // The room one byte short of the whole text drops the last failure; the mark after DR2.P00 still
  // fits.
  EXPECT_EQ(summary_parts_text(line, parts, whole.size() - 1), cut);
  EXPECT_EQ(summary_parts_text(line, parts, cut.size()), cut);
  // DR2.P00 is not the last entry, so it needs room for its own " ..."; one byte less sends it
  // back to REF.P00.
  EXPECT_EQ(summary_parts_text(line, parts, cut.size() - 1),
            line + " - missing objects: BIN.P00 - failed: REF.P00 (1011) ...");
}

TEST(SummaryPartsText, EscapedEntriesCountAsPrtgReadsThemAndKeepToTheRoom) {
  const std::string line = "(***) P: NoSystems=2, Processed=0, Failed=2";
  // 1,940 "&": 1,940 characters as PRTG reads them, 9,700 bytes escaped.
  const std::vector<std::string> wide = {std::string(1940, '&'), "B.P00"};
  const std::string text = failed_text(line, wide, kAmpleRoom);
  EXPECT_EQ(text, line + " - failed: " + wide[0] + " ...");

  // The room in bytes of escaped text holds fewer names.
  const std::vector<std::string> two = {"A&A.P00", "B.P00"};
  const std::string both = line + " - failed: A&amp;A.P00, B.P00";
  // Room equal to the escaped text holds both names. One byte less keeps A&A.P00 with the mark (69
  // bytes escaped, within 71).
  EXPECT_EQ(failed_text(line, two, both.size()), line + " - failed: A&A.P00, B.P00");
  EXPECT_EQ(failed_text(line, two, both.size() - 1), line + " - failed: A&A.P00 ...");
  // 57 bytes cannot hold even the first name escaped with its mark (69).
  EXPECT_EQ(failed_text(line, two, line.size() + 14), line + " ...");
}

TEST(SummaryDocument, ExtrasOnlyForPrtgWithTheSetting) {
  ListingSummary summary = counted("Plant", 3, 1, 1, 1);
  summary.failed_systems = {{"REF.P00", "1011"}};
  summary.missing_profiles = {"OLD.P00"};
  // The summary does not open the document but ends it with "\n</Prtg>\n".
  const std::string plain =
      "\n<Text>(***) Plant: NoSystems=3, Processed=1, Failed=1</Text>\n\n</Prtg>\n";
  struct Case {
    HostKind host;
    bool extras;
    bool expect_extras;
  } cases[] = {
      {HostKind::kExexml, false, false},
      {HostKind::kExexml, true, true},
      {HostKind::kVornelk, true, false},
      {HostKind::kTirvasc, true, false},
  };
  for (const Case& c : cases) {
    // The fourth member turns the extras on, and the cases show it takes effect only for kExexml.
    ResultDocument document{c.host, "", 0, c.extras};
    write_summary_document(document, RunOptions{}, summary);
    if (!c.expect_extras) {
      EXPECT_EQ(document.text, plain);
      continue;
    }
    // The heading for missing objects is absent because that list is empty, while its channel
    // still reports 0 with a warning limit. The failure channels carry error limits.
    EXPECT_EQ(document.text,
              "\n<Text>(***) Plant: NoSystems=3, Processed=1, Failed=1 - failed: REF.P00 (1011) - "
              "profiles missing: OLD.P00</Text>\n"
              "\n<Result><Channel>Systems</Channel>\n<Unit>Count</Unit>\n<Value>3</Value>"
              "</Result>\n"
              "\n<Result><Channel>Processed</Channel>\n<Unit>Count</Unit>\n<Value>1</Value>"
              "</Result>\n"
              "\n<Result><Channel>Failed</Channel>\n<Unit>Count</Unit>\n<Value>1</Value>\n"
              "<LimitMaxError>0</LimitMaxError>\n<LimitMode>1</LimitMode></Result>\n"
              "\n<Result><Channel>Profiles missing</Channel>\n<Unit>Count</Unit>\n"
              "<Value>1</Value>\n<LimitMaxError>0</LimitMaxError>\n<LimitMode>1</LimitMode>"
              "</Result>\n"
              "\n<Result><Channel>Systems with missing objects</Channel>\n<Unit>Count</Unit>\n"
              "<Value>0</Value>\n<LimitMaxWarning>0</LimitMaxWarning>\n<LimitMode>1</LimitMode>"
              "</Result>\n"
              "\n</Prtg>\n");
  }
}

// An item name from the listing that alone goes beyond PRTG's text limit:
// the text is cut at the limit, with the channel extras or without.
TEST(SummaryDocument, ALongItemIsCutToPrtgsTextLimit) {
  // A 2500-character item alone exceeds the limit.
  ListingSummary summary = counted(std::string(2500, 'I'), 2, 0, 2, 0);
  summary.failed_systems = {{"A.P00", "1011"}, {"B.P00", "1012"}};
  for (bool extras : {false, true}) {
    ResultDocument document{HostKind::kExexml, "", 0, extras};
    write_summary_document(document, RunOptions{}, summary);
    // "\n<Text>(***) " is 13 bytes; the kept text is "(***) " plus limit - 6 "I", exactly
    // kPrtgTextLimit characters, then "</Text>".
    EXPECT_EQ(document.text.substr(0, 14 + kPrtgTextLimit),
              "\n<Text>(***) " + std::string(kPrtgTextLimit - 6, 'I') + "</Text>")
        << extras;
  }
  // Vornelk reads a longer text.
  ResultDocument vornelk{HostKind::kVornelk, "", 0};
  write_summary_document(vornelk, RunOptions{}, summary);
  // kVornelk keeps the whole item and the counts after it.
  EXPECT_NE(vornelk.text.find(std::string(2500, 'I') + ": NoSystems=2"), std::string::npos);
}

// Many systems with long names, failed and with missing objects, and a
// long message: the text gives way, all five channels stay with counts of
// any size, and the document keeps its bound.
TEST(SummaryDocument, ChannelsKeepTheirRoomAfterALongText) {
  // The largest 32-bit value gives the longest count in each channel. Forty 90-byte failed names,
  // forty 90-"&" names (450 bytes each escaped) and a 1500-"<" failure force the text to give way.
  constexpr unsigned kMost = 4294967295u;
  ListingSummary summary = counted("Plant", kMost, kMost, kMost, kMost);
  for (int i = 0; i < 40; ++i) {
    summary.failed_systems.push_back({std::string(90, 'a' + i % 26), "1011"});
    summary.with_missing_objects.push_back(std::string(90, '&'));
  }
  summary.last_failure = "A.P00: " + std::string(1500, '<');
  ResultDocument document{HostKind::kExexml, "", 0, true};
  write_summary_document(document, RunOptions{}, summary);
  EXPECT_LE(document.text.size(), kDocumentCapacity);
  EXPECT_NE(document.text.find(" ...</Text>"), std::string::npos);
  // The warning channel counts the 40 list entries, not the largest value set in the counts.
  EXPECT_NE(document.text.find("<Channel>Systems with missing objects</Channel>\n<Unit>Count"
                               "</Unit>\n<Value>40</Value>\n<LimitMaxWarning>0</LimitMaxWarning>"
                               "\n<LimitMode>1</LimitMode></Result>"),
            std::string::npos);
  EXPECT_EQ(document.text.substr(document.text.size() - 9), "\n</Prtg>\n");
}

// The five channels with counts of any size fit in what the summary keeps
// for them.
TEST(SummaryDocument, ChannelsFitTheirReserve) {
  constexpr unsigned kMost = 4294967295u;
  ListingSummary summary = counted("P", kMost, kMost, kMost, kMost);
  summary.with_missing_objects.assign(1000, "S");
  ResultDocument document{HostKind::kExexml, "", 0, true};
  write_summary_document(document, RunOptions{}, summary);
  // From "</Text>" to the end: the channels and the closing tags of the document.
  const std::size_t channels = document.text.size() - document.text.find("</Text>");
  EXPECT_LE(channels, kSummaryChannelsReserve);
}

}  // namespace
}  // namespace kestrovan
