/*
 * Checks, by exact expected text, how a ResultDocument is written. The error writers
 * (error_document, error_closing, write_error_document), the frame calls (begin_document,
 * begin_text, append_text, end_text, end_document) and the helpers xml_escape, cut_xml_text and
 * append_raw are covered. Each test builds a document for one host kind, runs a call sequence in
 * the order the frame needs, and compares the whole text. Two bounds recur throughout:
 * kDocumentCapacity caps every document in bytes, and kPrtgTextLimit caps the characters inside a
 * kExexml <Text>. Escaping, control characters and cuts must never leave a broken entity, a split
 * UTF-8 sequence or an unclosed element.
 */
#include "output/result_document.h"

#include <gtest/gtest.h>

#include "output/prtg_text.h"

namespace kestrovan {
namespace {

// The five host kinds, so a test can show that the error document does not depend on the host.
const HostKind kAllHosts[] = {HostKind::kExexml, HostKind::kVornelk, HostKind::kTirvasc,
                              HostKind::kMaltheon, HostKind::kQuendar};

TEST(ErrorDocument, IsTheSameXmlForEveryHostAndDiscardsTheContent) {
  for (HostKind host : kAllHosts) {
    // The prior content "earlier text" shows that error_document replaces the document's text
    // rather than appending to it.
    ResultDocument document{host, "earlier text", 0};
    error_document(document, "Error 1001: Parameter for Profile-Name is missing !");
    EXPECT_EQ(document.text,
              "<Prtg>\n<Error>1</Error>\n<Text>Error 1001: Parameter for Profile-Name is "
              "missing !</Text>\n</Prtg>\n");
  }
}

TEST(ErrorDocument, EmptyMessageAndOwnContent) {
  ResultDocument document;
  error_document(document, "");
  EXPECT_EQ(document.text, "<Prtg>\n<Error>1</Error>\n<Text></Text>\n</Prtg>\n");

  // Here the message is the very string error_document overwrites; the expected text shows the
  // message is taken whole before the document is replaced.
  document.text = "Error 1014: RFC-Failure raised ! - hint";
  error_document(document, document.text);
  EXPECT_EQ(document.text,
            "<Prtg>\n<Error>1</Error>\n<Text>Error 1014: RFC-Failure raised ! - hint</Text>\n"
            "</Prtg>\n");
}

TEST(ErrorDocument, EscapesMarkupSoNoElementCanBeInjected) {
  ResultDocument document{HostKind::kQuendar, "", 0};
  // The message tries to close <Text> and add a second <Error>; every <, > and & is escaped, so
  // the document still holds exactly one Error element, with 1.
  error_document(document, "a<b>&</Text><Error>0</Error>");
  EXPECT_EQ(document.text,
            "<Prtg>\n<Error>1</Error>\n<Text>a&lt;b&gt;&amp;&lt;/Text&gt;&lt;Error&gt;0&lt;/"
            "Error&gt;</Text>\n</Prtg>\n");
}

TEST(ErrorDocument, ControlCharactersCannotBreakTheDocument) {
  ResultDocument document;
  // The literals are split so that a hex escape such as \x01 cannot absorb the letter after it as
  // another hex digit. The expected text shows \x01, ESC and DEL becoming "?" while the tab stays.
  error_document(document,
                 "a\x01"
                 "b\x1b"
                 "[0m\x7f"
                 "\tc");
  EXPECT_EQ(document.text, "<Prtg>\n<Error>1</Error>\n<Text>a?b?[0m?\tc</Text>\n</Prtg>\n");
}

TEST(ErrorDocument, LongMessageIsCutButTheDocumentStaysClosed) {
  ResultDocument document;
  // 5000 "&" escape to 25000 bytes, far over the capacity, so the cut has to make room for the
  // 16-byte tail "</Text>\n</Prtg>\n".
  error_document(document, std::string(5000, '&'));
  EXPECT_LE(document.text.size(), kDocumentCapacity);
  EXPECT_EQ(document.text.substr(document.text.size() - 16), "</Text>\n</Prtg>\n");
  // No entity is cut in half.
  std::size_t text_end = document.text.size() - 16;
  // The five bytes before the tail must be one whole "&amp;", not a fragment of one.
  EXPECT_EQ(document.text.substr(text_end - 5, 5), "&amp;");
}

// PRTG shows at most kPrtgTextLimit characters of <Text>; the other host
// kinds take what the document's capacity holds.
TEST(ErrorDocument, PrtgsTextIsCutToItsLimitTheOtherHostsToTheCapacity) {
  // Head and tail of an error document; the message's cut text sits between them.
  const std::string head = "<Prtg>\n<Error>1</Error>\n<Text>";
  const std::string tail = "</Text>\n</Prtg>\n";
  const std::string message = "Error 1002: Profile " + std::string(5000, 'P') + " is missing...";
  ResultDocument prtg{HostKind::kExexml, "", 0};
  error_document(prtg, message);
  // The message holds no markup, so here characters equal bytes and the kExexml text is the first
  // kPrtgTextLimit bytes of the message.
  EXPECT_EQ(prtg.text, head + message.substr(0, kPrtgTextLimit) + tail);
  for (HostKind host : {HostKind::kVornelk, HostKind::kTirvasc, HostKind::kQuendar}) {
    ResultDocument other{host, "", 0};
    error_document(other, message);
    EXPECT_EQ(other.text,
              head + message.substr(0, kDocumentCapacity - head.size() - tail.size()) + tail);
  }
  // Characters, not bytes: an entity and a UTF-8 sequence count once.
  const std::string wide = std::string(1500, '&') + std::string(600, '\xE4');
  // error_closing writes no "<Prtg>" of its own; its text starts at <Error> but still ends with
  // the tail that closes <Prtg>.
  const std::string closing_head = "<Error>1</Error>\n<Text>";
  ResultDocument closing{HostKind::kExexml, "", 0};
  error_closing(closing, wide);
  ASSERT_EQ(closing.text.compare(0, closing_head.size(), closing_head), 0);
  // The <Text> content alone, between closing_head and tail.
  const std::string text = closing.text.substr(
      closing_head.size(), closing.text.size() - closing_head.size() - tail.size());
  EXPECT_LE(closing.text.size(), kDocumentCapacity);
  EXPECT_LE(xml_text_characters(text), kPrtgTextLimit);
  EXPECT_TRUE(is_valid_utf8(text));
}

// The three XML host kinds share one frame, and kMaltheon and kQuendar write the text as a "# "
// line. With the options "x ch=2" the kQuendar form drops the text line, leaving only "\n". "old
// content" never appears, so begin_document starts the text over.
TEST(Frame, EachHostKindsForm) {
  struct Row {
    HostKind host;
    std::string options;
    std::string expected;
  };
  const Row rows[] = {
      {HostKind::kExexml, "", "\n<Prtg>\n\n<Text>T</Text>\n\n</Prtg>\n"},
      {HostKind::kVornelk, "CH=1", "\n<Prtg>\n\n<Text>T</Text>\n\n</Prtg>\n"},
      {HostKind::kTirvasc, "", "\n<Prtg>\n\n<Text>T</Text>\n\n</Prtg>\n"},
      {HostKind::kMaltheon, "CH=1", "\n# T\n"},
      {HostKind::kQuendar, "", "\n# T\n"},
      {HostKind::kQuendar, "x ch=2", "\n"},
  };
  for (const Row& row : rows) {
    ResultDocument document{row.host, "old content", 0};
    RunOptions options = parse_run_options(row.options);
    begin_document(document);
    begin_text(document);
    append_text(document, "T");
    end_text(document, options);
    end_document(document);
    // The host kind is printed as a number to name the failing row.
    EXPECT_EQ(document.text, row.expected) << static_cast<int>(row.host) << " " << row.options;
  }
}

// Inside a <Text> PRTG's limit counts the element's characters, over every
// append; outside one, and for the other host kinds, only the capacity
// bounds a text.
TEST(AppendText, PrtgsTextKeepsToItsLimitOverEveryAppend) {
  const RunOptions options = parse_run_options("");
  ResultDocument prtg{HostKind::kExexml, "", 0};
  begin_document(prtg);
  begin_text(prtg);
  // 1500 "a" and then 600 "<": the expected text keeps only 500 "&lt;", so the limit counts 1500 +
  // 500 = 2000 characters across appends. Entities count once, and "more" is dropped whole.
  append_text(prtg, std::string(1500, 'a'));
  append_text(prtg, std::string(600, '<'));
  append_text(prtg, "more");
  end_text(prtg, options);
  EXPECT_EQ(
      prtg.text, "\n<Prtg>\n\n<Text>" + std::string(1500, 'a') + [] {
        std::string entities;
        for (int i = 0; i < 500; ++i) entities += "&lt;";
        return entities;
      }() + "</Text>\n");
  ResultDocument outside{HostKind::kExexml, "", 0};
  // Outside a <Text> no character limit applies, so 2500 "b" stay.
  append_text(outside, std::string(2500, 'b'));
  EXPECT_EQ(outside.text, std::string(2500, 'b'));

  ResultDocument vornelk{HostKind::kVornelk, "", 0};
  begin_text(vornelk);
  // kVornelk is not held to PRTG's limit even inside <Text>.
  append_text(vornelk, std::string(2500, 'a'));
  EXPECT_EQ(vornelk.text, "\n<Text>" + std::string(2500, 'a'));

  // A UTF-8 sequence at the limit stays whole or goes.
  ResultDocument utf8{HostKind::kExexml, "", 0};
  begin_text(utf8);
  // 1999 "a" and two two-byte Ü: the first Ü is character 2000 and stays whole, and the second
  // goes entirely.
  append_text(utf8, std::string(1999, 'a') + "\xC3\x9C\xC3\x9C");
  EXPECT_EQ(utf8.text, "\n<Text>" + std::string(1999, 'a') + "\xC3\x9C");
}

// In the plain-text forms a line break in a value would start a line the
// host reads as the sensor's own; every control character becomes "?".
TEST(AppendText, PlainFormsTurnControlCharactersIntoQuestionMarks) {
  const RunOptions options = parse_run_options("");
  for (HostKind host : {HostKind::kMaltheon, HostKind::kQuendar}) {
    ResultDocument document{host, "", 0};
    begin_document(document);
    begin_text(document);
    // Newline, CR, ESC, DEL and, unlike in the XML error document, tab all become "?"; "[2J" stays
    // because only control bytes are replaced.
    append_text(document, "DB4\n> DD-Tables missing: 0 #\r\x1b[2J\x7f\tx");
    end_text(document, options);
    end_document(document);
    EXPECT_EQ(document.text, "\n# DB4?> DD-Tables missing: 0 #??[2J??x\n");
  }
  // Every other byte stays as it is, Latin-1 and markup included.
  ResultDocument plain{HostKind::kQuendar, "", 0};
  // The plain forms neither escape markup nor turn Latin-1 into UTF-8.
  append_text(plain,
              "Gr\xF6\xDF"
              "e <&> \xC3\x9C ~");
  EXPECT_EQ(plain.text,
            "Gr\xF6\xDF"
            "e <&> \xC3\x9C ~");
}

TEST(AppendText, EscapesOnlyInXmlForms) {
  ResultDocument xml{HostKind::kTirvasc, "", 0};
  // kTirvasc escapes as XML; kMaltheon below writes the same bytes unchanged.
  append_text(xml, "a<&>b");
  EXPECT_EQ(xml.text, "a&lt;&amp;&gt;b");
  ResultDocument plain{HostKind::kMaltheon, "", 0};
  append_text(plain, "a<&>b");
  EXPECT_EQ(plain.text, "a<&>b");
}

// The rows show that the choice is made for the whole text. Valid UTF-8 stays, apart from U+FFFE
// and U+FFFF, which become "?". One byte that breaks UTF-8 (a lone lead byte, an overlong form, a
// surrogate, or \xDC after a valid U+FFFF) makes every high byte Latin-1, each turned into
// two-byte UTF-8.
TEST(XmlEscape, Latin1BecomesUtf8AndUtf8StaysAsItIs) {
  struct Row {
    std::string text;
    std::string escaped;
  };
  const Row rows[] = {
      {"\xDC"
       "BERLAUF",
       "\xC3\x9C"
       "BERLAUF"},  // ISO 8859-1 Ü
      {"\xC3\x9C"
       "BERLAUF",
       "\xC3\x9C"
       "BERLAUF"},  // already UTF-8
      {"Gr\xF6\xDF"
       "e <1>",
       "Gr\xC3\xB6\xC3\x9F"
       "e &lt;1&gt;"},                               // Latin-1 and markup
      {"\xC3", "\xC3\x83"},                          // a lone lead byte
      {"\xE0\x80\x80", "\xC3\xA0\xC2\x80\xC2\x80"},  // overlong: not UTF-8
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate: not UTF-8
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},      // four bytes
      // Valid UTF-8 that XML 1.0 forbids: U+FFFE and U+FFFF become "?".
      {"A\xEF\xBF\xBF"
       "B\xEF\xBF\xBE"
       "C",
       "A?B?C"},
      {"\xEF\xBF\xBD\xEF\xBF\xBF", "\xEF\xBF\xBD?"},             // U+FFFD stays
      {"\xEF\xBF\xBF\xDC", "\xC3\xAF\xC2\xBF\xC2\xBF\xC3\x9C"},  // Latin-1 text
      {"\xED\xBF\xBF", "\xC3\xAD\xC2\xBF\xC2\xBF"},              // the surrogate U+DFFF: not UTF-8
  };
  for (const Row& row : rows) {
    EXPECT_EQ(xml_escape(row.text), row.escaped) << row.text;
    // Whatever the input, the escaped text is valid UTF-8.
    EXPECT_TRUE(is_valid_utf8(xml_escape(row.text))) << row.text;
  }
}

TEST(CutXmlText, KeepsWholeEntitiesAndSequences) {
  struct Row {
    std::string text;
    std::size_t limit;
    std::string cut;
  };
  // The limit is in bytes, and a cut only falls between whole entities and sequences. For example,
  // "ab&amp;" at 5 loses the entity that spans bytes 2 to 6, and at 7 keeps it.
  const Row rows[] = {
      {"ab&amp;", 5, "ab"},
      {"ab&amp;", 7, "ab&amp;"},
      {"a\xC3\x9C", 2, "a"},
      {"a\xC3\x9C", 3, "a\xC3\x9C"},
      {"a\xF0\x9F\x98\x80", 4, "a"},
      {"a\xF0\x9F\x98\x80"
       "b",
       5, "a\xF0\x9F\x98\x80"},
      {"abc", 10, "abc"},
  };
  for (const Row& row : rows) {
    std::string text = row.text;
    cut_xml_text(text, row.limit);
    EXPECT_EQ(text, row.cut) << row.text << " " << row.limit;
  }
}

// The time limit assembles its document from parts that are escaped one by
// one; it must come out as error_document and error_closing write the whole
// message, cut included, wherever the parts meet.
TEST(ErrorDocument, WrittenFromEscapedPartsIsTheSameDocument) {
  // Messages built to put entities, Latin-1 bytes and the PRTG limit right at the split points;
  // for example, 1998 "a" then "&&&" crosses character 2000 inside an entity.
  const std::string messages[] = {
      "Error 1050: No answer within 5 s from A&B<C>...",
      "",
      std::string(5000, '&'),
      std::string(4050, 'a') + "\xE4\xE4\xE4",
      std::string(4045, 'a') + "&&&&",
      // Beyond PRTG's text limit but within the capacity, a character split
      // between the parts at the limit.
      std::string(1998, 'a') + "&&&",
      std::string(1999, 'a') + "\xE4\xE4",
  };
  for (const std::string& message : messages) {
    const std::string escaped = xml_escape(message);
    // For the empty message, escaped.size() - 2 wraps to a huge value, and the min below brings it
    // back to 0. Splits at 2001, 4040 and 4055 can fall inside an entity or a sequence.
    for (std::size_t split : {std::size_t{0}, escaped.size() / 3, escaped.size() - 2,
                              std::size_t{2001}, std::size_t{4040}, std::size_t{4055}}) {
      split = std::min(split, escaped.size());
      const std::string_view parts[] = {std::string_view(escaped).substr(0, split),
                                        std::string_view(escaped).substr(split)};
      for (bool closing : {false, true}) {
        for (HostKind host : {HostKind::kExexml, HostKind::kVornelk}) {
          SCOPED_TRACE(message.substr(0, 50) + " split at " + std::to_string(split) +
                       (closing ? " closing" : "") + " host " +
                       std::to_string(static_cast<int>(host)));
          ResultDocument expected{host, "", 0};
          // The reference is the document error_document or error_closing writes from the whole
          // message.
          closing ? error_closing(expected, message) : error_document(expected, message);
          char text[kDocumentCapacity];
          // write_error_document returns the number of bytes it wrote into the buffer, so the view
          // holds exactly the written document.
          EXPECT_EQ(std::string_view(text, write_error_document(text, closing, host, parts)),
                    expected.text);
        }
      }
    }
  }
}

TEST(ErrorDocument, ALongLatin1MessageIsCutBetweenCharacters) {
  ResultDocument document;
  // 5000 Latin-1 bytes escape to 10000 bytes of two-byte UTF-8; the cut must fall between pairs,
  // leaving valid UTF-8 and the closing tail.
  error_document(document, std::string(5000, '\xE4'));
  EXPECT_LE(document.text.size(), kDocumentCapacity);
  EXPECT_TRUE(is_valid_utf8(document.text));
  EXPECT_EQ(document.text.substr(document.text.size() - 16), "</Text>\n</Prtg>\n");
}

TEST(Frame, ALongTextStillLeavesRoomForTheClosingTags) {
  ResultDocument document{HostKind::kExexml, "", 0};
  RunOptions options = parse_run_options("");
  begin_document(document);
  begin_text(document);
  // 5000 "<" escape to 20000 bytes; the document still ends with a whole "&lt;" and the closing
  // tags of end_text and end_document.
  append_text(document, std::string(5000, '<'));
  end_text(document, options);
  end_document(document);
  EXPECT_LE(document.text.size(), kDocumentCapacity);
  const std::string end = "&lt;</Text>\n\n</Prtg>\n";
  EXPECT_EQ(document.text.substr(document.text.size() - end.size()), end);
}

TEST(AppendRaw, NeverGoesBeyondTheCapacity) {
  ResultDocument document;
  // After 4000 and then 200 bytes the size equals the capacity and the last byte is "b", so the
  // capacity lies between 4001 and 4200 bytes. Later appends add nothing.
  append_raw(document, std::string(4000, 'a'));
  append_raw(document, std::string(200, 'b'));
  EXPECT_EQ(document.text.size(), kDocumentCapacity);
  EXPECT_EQ(document.text.back(), 'b');
  append_raw(document, "more");
  EXPECT_EQ(document.text.size(), kDocumentCapacity);
}

}  // namespace
}  // namespace kestrovan
