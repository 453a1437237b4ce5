/*
 * Tests that read_line ends lines at LF, CR LF or a lone CR and cuts long lines into pieces of at
 * most max_chars, and that TextLines gives the same pieces from text it read and decoded in full.
 * Further tests check that TextLines turns UTF-16 into UTF-8 and drops a whole UTF-8 byte-order
 * mark. Each helper writes the content to a temporary file, rewinds it and collects pieces until
 * the reader returns false.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrovan::platform {
namespace {

std::vector<std::string> lines_of(const std::string& content, std::size_t max_chars) {
  std::FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  // Without the rewind the reader would start at the end of what was written and see no lines.
  std::rewind(file);
  std::vector<std::string> lines;
  std::string line;
  while (read_line(file, max_chars, line)) lines.push_back(line);
  std::fclose(file);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(ReadLine, LineEnds) {
  EXPECT_EQ(lines_of("a\nb\r\nc", 10), (Lines{"a", "b", "c"}));
  EXPECT_EQ(lines_of("a\rb\rc\r", 10), (Lines{"a", "b", "c"}));
  // The first CR ends "a" and pushes back the CR after it, so that second CR and its LF end an
  // empty line.
  EXPECT_EQ(lines_of("a\r\r\nb", 10), (Lines{"a", "", "b"}));
  EXPECT_EQ(lines_of("\n\n", 10), (Lines{"", ""}));
  // The first getc meets EOF with got_any still false, so an empty file gives no line at all.
  EXPECT_EQ(lines_of("", 10), Lines{});
}

TEST(ReadLine, LongLinesArriveInPieces) {
  EXPECT_EQ(lines_of("abcdefg\nhi", 3), (Lines{"abc", "def", "g", "hi"}));
  // "abc" fills max_chars before the CR is read, so the CR LF then ends an empty piece of its own.
  EXPECT_EQ(lines_of("abc\r\nd", 3), (Lines{"abc", "", "d"}));
  // The NUL byte stays inside the line, because both strings are built with an explicit length.
  EXPECT_EQ(lines_of(std::string("a\0b\n", 4), 10), (Lines{std::string("a\0b", 3)}));
}

std::vector<std::string> text_lines_of(const std::string& content, std::size_t max_chars) {
  std::FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  // TextLines reads the whole file in its constructor, so the file can be closed before the first
  // next().
  TextLines text(file, kMebibyte);
  std::fclose(file);
  std::vector<std::string> lines;
  std::string line;
  while (text.next(max_chars, line)) lines.push_back(line);
  return lines;
}

TEST(TextLines, SplitLikeReadLine) {
  const std::pair<std::string, std::size_t> rows[] = {
      {"a\nb\r\nc", 10}, {"a\rb\rc\r", 10}, {"a\r\r\nb", 10},
      {"\n\n", 10},      {"", 10},          {"abcdefg\nhi", 3},
      {"abc\r\nd", 3},   {"abc\rd", 3},     {std::string("a\0b\n", 4), 10},
  };
  for (const auto& [content, max_chars] : rows) {
    EXPECT_EQ(text_lines_of(content, max_chars), lines_of(content, max_chars)) << content;
  }
}

TEST(TextLines, Utf16FilesArriveAsUtf8Lines) {
  // "Client.....: 100" CR LF "User: M\u00FCller" as Notepad's "Unicode" writes
  // it, and as big-endian.
  std::string little = "\xFF\xFE";
  std::string big = "\xFE\xFF";
  for (char c : std::string("Client.....: 100\r\nUser: M\xFCller")) {
    // Each byte becomes a two-byte unit after its mark: the zero byte comes second for
    // little-endian and first for big-endian.
    little += std::string{c, '\0'};
    big += std::string{'\0', c};
  }
  const Lines expected{"Client.....: 100", "User: M\xC3\xBCller"};
  EXPECT_EQ(text_lines_of(little, 80), expected);
  EXPECT_EQ(text_lines_of(big, 80), expected);
}

TEST(TextLines, DropOnlyAWholeUtf8MarkAtTheStart) {
  struct Row {
    std::string content;
    Lines lines;
  };
  const Row rows[] = {
      {"\xEF\xBB\xBFLabel: x\n", {"Label: x"}},
      {"Label: x\n", {"Label: x"}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {"", {}},
      {"\xEF\xBB\xBF", {}},
  };
  for (const Row& row : rows) {
    std::FILE* file = std::tmpfile();
    std::fwrite(row.content.data(), 1, row.content.size(), file);
    std::rewind(file);
    TextLines text(file, kMebibyte);
    Lines lines;
    std::string line;
    while (text.next(80, line)) lines.push_back(line);
    std::fclose(file);
    EXPECT_EQ(lines, row.lines) << row.content;
  }
}

}  // namespace
}  // namespace kestrovan::platform
