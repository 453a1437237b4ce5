#include "profiles/refusal_record.h"

#include <gtest/gtest.h>

#include "common/pbkdf2.h"

namespace kestrovan {
namespace {

const std::string kSalt = "0123456789abcdef";

RefusalRecord record() {
  RefusalRecord r;
  r.destination = "PRD";
  r.target = "host sapprd01, system number 0";
  r.client = "100";
  r.user = "MONITOR";
  r.refused_at = "2026-05-04 18:40:12";
  r.reason = "Name or password is incorrect";
  r.salt = kSalt;
  r.iterations = 2;
  r.digest = pbkdf2_hmac_sha256("Geheim99", kSalt, 2, kRefusalDigestSize);
  return r;
}

void expect_same(const RefusalRecord& read, const RefusalRecord& written) {
  EXPECT_EQ(read.destination, written.destination);
  EXPECT_EQ(read.target, written.target);
  EXPECT_EQ(read.client, written.client);
  EXPECT_EQ(read.user, written.user);
}

TEST(RefusalRecord, FormatAndParseGiveTheSameRecord) {
  RefusalRecord written = record();
  std::string text = format_refusal_file(written);
  EXPECT_NE(text.find("\nTarget=host sapprd01, system number 0\n"), std::string::npos);
  EXPECT_NE(text.find("\nSalt=30313233343536373839616263646566\n"), std::string::npos);
  auto read = parse_refusal_file(text);
  ASSERT_TRUE(read);
  expect_same(*read, written);
  EXPECT_EQ(read->refused_at, "2026-05-04 18:40:12");
  EXPECT_EQ(read->reason, "Name or password is incorrect");
  EXPECT_EQ(read->salt, kSalt);
  EXPECT_EQ(read->iterations, 2u);
  EXPECT_EQ(read->digest, written.digest);
  // Written with CR LF line ends (as on Windows, for Notepad), every line
  // has them, and they are read as well.
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(format_refusal_file(written, "\r\n"), crlf);
  ASSERT_TRUE(parse_refusal_file(crlf));
  expect_same(*parse_refusal_file(crlf), written);
}

TEST(RefusalRecord, EveryValueStaysOnOneLine) {
  RefusalRecord odd = record();
  odd.destination = "P\nRD";
  odd.target = "host a\rb, system number 0";
  odd.reason = "two\nlines";
  auto read = parse_refusal_file(format_refusal_file(odd));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->destination, "P?RD");
  EXPECT_EQ(read->target, "host a?b, system number 0");
  EXPECT_EQ(read->reason, "two?lines");
}

TEST(RefusalRecord, DamagedFilesAreNoRecord) {
  const std::string good = format_refusal_file(record());
  auto replaced = [&](const std::string& line, const std::string& by) {
    std::string text = good;
    std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return text.replace(at, text.find('\n', at) - at, by);
  };
  const std::string damaged[] = {
      replaced("User=", ""),
      replaced("Digest=", "Digest=00"),
      replaced("Digest=", "Digest=" + std::string(64, 'g')),
      replaced("Salt=", "Salt="),
      replaced("Salt=", "Salt=" + std::string(2 * (kMaxRefusalSaltSize + 1), '0')),
      replaced("Iterations=", "Iterations=0"),
      replaced("Iterations=", "Iterations=x"),
      replaced("Iterations=", "Iterations=" + std::to_string(kMaxRefusalDigestIterations + 1)),
      replaced("Iterations=", "Iterations=99999999999999999999"),
      replaced("Refused=", "a line without its name"),
      good.substr(0, good.size() / 2),
      "",
  };
  for (const std::string& text : damaged) EXPECT_FALSE(parse_refusal_file(text)) << text;
}

TEST(RefusalRecord, FileBesideTheProfile) {
  EXPECT_EQ(refusal_file_path("/prtg/EXEXML/PRD.P00"), "/prtg/EXEXML/PRD.P00.refused");
  EXPECT_EQ(refusal_file_path("PRD.P00"), "PRD.P00.refused");
}

}  // namespace
}  // namespace kestrovan
