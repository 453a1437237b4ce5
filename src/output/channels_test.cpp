/*
 * Tests write_channel in each host kind's form, together with maltheon_channel_key, unit_label,
 * count_value and group_digits. Each test builds a fresh ResultDocument with a host kind, empty
 * text and a channel counter of 0. It then calls write_channel in order and compares the whole
 * text, so the order of the calls is the order of the channels. The counter lives in the document,
 * so a selection such as "CH=2" counts only the calls made on that one document.
 */
#include "output/channels.h"

#include <gtest/gtest.h>

namespace kestrovan {
namespace {

// All three XML host kinds give the same text. An empty unit writes no <Unit> at all, while a
// named unit goes out as Custom, with the name in <CustomUnit>.
TEST(WriteChannel, XmlForms) {
  for (HostKind host : {HostKind::kExexml, HostKind::kVornelk, HostKind::kTirvasc}) {
    ResultDocument document{host, "", 0};
    RunOptions options = parse_run_options("CH=2");  // no effect on XML forms
    write_channel(document, options, "DD-Tables missing", "0", "");
    write_channel(document, options, "Load", "12", "PerCent");
    EXPECT_EQ(document.text,
              "\n<Result><Channel>DD-Tables missing</Channel>\n<Value>0</Value></Result>\n"
              "\n<Result><Channel>Load</Channel>\n<Unit>Custom</Unit>\n<CustomUnit>PerCent"
              "</CustomUnit>\n<Value>12</Value></Result>\n");
  }
}

// A default ResultDocument is of kind EXEXML. Name, value and unit are each escaped on their own.
TEST(WriteChannel, XmlFormEscapesNameValueAndUnit) {
  ResultDocument document;
  write_channel(document, parse_run_options(""), "a<b", "1&2", "x>y");
  EXPECT_EQ(document.text,
            "\n<Result><Channel>a&lt;b</Channel>\n<Unit>Custom</Unit>\n<CustomUnit>x&gt;y"
            "</CustomUnit>\n<Value>1&amp;2</Value></Result>\n");
}

// The key turns the space and the "-" into "_". CH=1 selects nothing in this form, so all four
// channels appear, each with its unit_label in brackets.
TEST(WriteChannel, MaltheonLinesWithKeyAndUnitLabel) {
  ResultDocument document{HostKind::kMaltheon, "", 0};
  RunOptions options = parse_run_options("CH=1");
  write_channel(document, options, "DD-Tables missing", "1.234", "");
  write_channel(document, options, "Load", "5", "PerCent");
  write_channel(document, options, "Resp", "7", "TimeResponse");
  write_channel(document, options, "Size", "9", "MB");
  EXPECT_EQ(document.text,
            "\n\nMessage.DD_Tables_missing: DD-Tables missing (#)\nStatistic.DD_Tables_missing: "
            "1.234"
            "\n\nMessage.Load: Load (%)\nStatistic.Load: 5"
            "\n\nMessage.Resp: Resp (mSec)\nStatistic.Resp: 7"
            "\n\nMessage.Size: Size (MB)\nStatistic.Size: 9");
}

// Ten calls reach kMaltheonChannelLimit. The eleventh leaves the text unchanged byte for byte, yet
// still raises channel_counter to 11.
TEST(WriteChannel, MaltheonWritesTenChannelsButCountsEveryCall) {
  ResultDocument document{HostKind::kMaltheon, "", 0};
  RunOptions options;
  for (int i = 0; i < 10; ++i) write_channel(document, options, "c", "1", "");
  std::string after_ten = document.text;
  write_channel(document, options, "c", "1", "");
  EXPECT_EQ(document.text, after_ten);
  EXPECT_EQ(document.channel_counter, 11u);
}

// "a.b.c" shows that only the first dot is replaced. The third row lists the other characters that
// become "_".
TEST(MaltheonKey, ReplacesTheListedCharactersAndTheFirstDot) {
  EXPECT_EQ(maltheon_channel_key("DD-Tables missing"), "DD_Tables_missing");
  EXPECT_EQ(maltheon_channel_key("a.b.c"), "a_b.c");
  EXPECT_EQ(maltheon_channel_key("a b/c\\d[e]f*g(h)i:j-k"), "a_b_c_d_e_f_g_h_i_j_k");
  EXPECT_EQ(maltheon_channel_key("plain"), "plain");
}

// Without "CH=", each channel is one line: "> name: value label", with the label taken from
// unit_label.
TEST(WriteChannel, QuendarLineWithoutSelection) {
  ResultDocument document{HostKind::kQuendar, "", 0};
  write_channel(document, parse_run_options(""), "DD-Views missing", "3", "");
  write_channel(document, parse_run_options(""), "Load", "3", "PerCent");
  EXPECT_EQ(document.text, "\n> DD-Views missing: 3 #\n> Load: 3 %");
}

// Each row makes `calls` channels valued v1, v2 and so on, and only the value of the selected
// number is written. "CH=1234" reads 123, so it takes 124 calls to reach it. With three calls,
// "CH=,", "CH=0" and "CH=4" select nothing and leave the text empty. "ch=2" shows that lower case
// is read too.
TEST(WriteChannel, QuendarSelectsOneChannelByNumber) {
  struct Row {
    std::string options;
    int calls;
    std::string expected;
  };
  const Row rows[] = {
      {"CH=1", 3, "v1"},        {"ch=2", 3, "v2"},        {"CH=3,", 3, "v3"},
      {"x CH=12,y", 12, "v12"}, {"CH=1234", 124, "v123"},  // only three characters are read
      {"CH=,", 3, ""},          {"CH=0", 3, ""},          {"CH=4", 3, ""},
      {"SWITCH=2", 3, "v2"},  // found inside a longer word as well
  };
  for (const Row& row : rows) {
    ResultDocument document{HostKind::kQuendar, "", 0};
    RunOptions options = parse_run_options(row.options);
    for (int i = 1; i <= row.calls; ++i) {
      std::string value = std::to_string(i);
      // insert puts a "v" in front of the number, so call i passes "v" followed by i.
      write_channel(document, options, "n", value.insert(0, 1, 'v'), "");
    }
    EXPECT_EQ(document.text, row.expected) << row.options;
  }
}

// A line break in a name, value or unit must not start a line the host
// reads as a channel of its own.
TEST(WriteChannel, PlainFormsTurnControlCharactersIntoQuestionMarks) {
  // The name's newline becomes "?" before the key is made, so "A\nStatistic.X" stays on the
  // Message line and its dot still becomes "_". The value's "\r\n" gives two "?".
  ResultDocument maltheon{HostKind::kMaltheon, "", 0};
  write_channel(maltheon, RunOptions{}, "A\nStatistic.X", "1\r\n2", "m\x01");
  EXPECT_EQ(maltheon.text,
            "\n\nMessage.A?Statistic_X: A?Statistic.X (m?)\nStatistic.A?Statistic_X: 1??2");
  ResultDocument quendar{HostKind::kQuendar, "", 0};
  // DEL (0x7F) and a tab count as control characters here as well.
  write_channel(quendar, RunOptions{}, "A\n> B", "1\x7f", "\t");
  EXPECT_EQ(quendar.text, "\n> A?> B: 1? ?");
  // With a selection, only the bare value is written, and its line break becomes "?".
  ResultDocument selected{HostKind::kQuendar, "", 0};
  write_channel(selected, parse_run_options("CH=1"), "n", "4\n> x", "");
  EXPECT_EQ(selected.text, "4?> x");
}

// Separators go only after the last three digits and the three before them. Ten or more digits
// therefore keep their head unbroken: 1234567890 gives 1234.567.890.
TEST(GroupDigits, ByPositionWithAtMostTwoSeparators) {
  const std::pair<std::string, std::string> rows[] = {
      {"", ""},
      {"0", "0"},
      {"999", "999"},
      {"1000", "1.000"},
      {"1234", "1.234"},
      {"123456", "123.456"},
      {"1000000", "1.000.000"},
      {"1234567", "1.234.567"},
      {"1234567890", "1234.567.890"},
      {"4294967295", "4294.967.295"},
      {"12345678901", "12345.678.901"},
  };
  for (const auto& [input, expected] : rows) {
    std::string text = input;
    group_digits(text);
    EXPECT_EQ(text, expected) << input;
  }
}

TEST(CountValue, PlainDigitsForPrtgGroupedForTheOthers) {
  // PRTG reads "1.234" as one point two three four.
  EXPECT_EQ(count_value(HostKind::kExexml, 1234), "1234");
  EXPECT_EQ(count_value(HostKind::kExexml, 4000000000UL), "4000000000");
  // Every host kind other than EXEXML groups the digits. 17 has fewer than four digits and gets no
  // separator.
  for (HostKind host :
       {HostKind::kVornelk, HostKind::kTirvasc, HostKind::kMaltheon, HostKind::kQuendar}) {
    EXPECT_EQ(count_value(host, 1234), "1.234");
    EXPECT_EQ(count_value(host, 17), "17");
  }
}

// The document starts 60 characters short of kDocumentCapacity, too little for this channel's
// markup, so nothing of it is written, but the call is still counted. Cut back to 100 short, the
// whole <Result> fits, and end_document still closes within capacity.
TEST(WriteChannel, AtTheBoundAChannelGoesInWholeOrNotAtAll) {
  ResultDocument document{HostKind::kExexml, std::string(kDocumentCapacity - 60, 'x'), 0};
  RunOptions options = parse_run_options("");
  write_channel(document, options, "DD-Tables missing", "1", "");
  EXPECT_EQ(document.text.find("<Result>"), std::string::npos);
  EXPECT_EQ(document.channel_counter, 1u);
  document.text.resize(kDocumentCapacity - 100);
  write_channel(document, options, "DD-Tables missing", "1", "");
  EXPECT_NE(document.text.find("</Value></Result>\n"), std::string::npos);
  end_document(document);
  EXPECT_EQ(document.text.substr(document.text.size() - 9), "\n</Prtg>\n");
  EXPECT_LE(document.text.size(), kDocumentCapacity);
}

// The comparison is exact, so a different case or a trailing blank leaves the unit as it is.
TEST(UnitLabel, ExactWholeTextComparison) {
  EXPECT_EQ(unit_label(""), "#");
  EXPECT_EQ(unit_label("PerCent"), "%");
  EXPECT_EQ(unit_label("percent"), "percent");
  EXPECT_EQ(unit_label("TimeResponse"), "mSec");
  EXPECT_EQ(unit_label("TimeResponse "), "TimeResponse ");
}

}  // namespace
}  // namespace kestrovan
