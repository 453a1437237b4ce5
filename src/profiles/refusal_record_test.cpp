/*
 * Tests the refusal file's text and the list operations on its records: round trips, one-line
 * values, damaged files, several users, replacement and the record limit. record() builds a
 * complete record whose digest comes from pbkdf2_hmac_sha256 with only 2 iterations, so each test
 * computes it at once, and of_user varies its user and refusal time. only_record reduces a parse
 * to exactly one record, and expect_same compares the four identity fields only, leaving each test
 * to check the rest.
 */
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
  // The digest is requested at kRefusalDigestSize bytes, the exact size parse_refusal_file
  // demands, or the record would not read back.
  r.digest = pbkdf2_hmac_sha256("Geheim99", kSalt, 2, kRefusalDigestSize);
  return r;
}

// The one record a file's text holds; nothing when it holds none or more.
std::optional<RefusalRecord> only_record(std::string_view text) {
  auto records = parse_refusal_file(text);
  if (!records || records->size() != 1) return std::nullopt;
  return records->front();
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
  // The surrounding "\n" proves the value stands on a whole line of its own.
  EXPECT_NE(text.find("\nTarget=host sapprd01, system number 0\n"), std::string::npos);
  // The 16 salt bytes appear as 32 hex digits, so the salt's bytes never reach the file as raw
  // text.
  EXPECT_NE(text.find("\nSalt=30313233343536373839616263646566\n"), std::string::npos);
  auto read = only_record(text);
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
  // Expanding every "\n" of the default output must equal CR LF output, so `line_end` ends every
  // line, including remarks and the last.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(format_refusal_file(written, "\r\n"), crlf);
  ASSERT_TRUE(only_record(crlf));
  expect_same(*only_record(crlf), written);
}

TEST(RefusalRecord, EveryValueStaysOnOneLine) {
  RefusalRecord odd = record();
  // A newline or carriage return inside a value is written as "?", so the record still parses with
  // each value on one line.
  odd.destination = "P\nRD";
  odd.target = "host a\rb, system number 0";
  odd.reason = "two\nlines";
  auto read = only_record(format_refusal_file(odd));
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
    // Only the line's text up to its "\n" is replaced, so the line end stays and the rest of the
    // file is untouched.
    return text.replace(at, text.find('\n', at) - at, by);
  };
  // Each text breaks one rule: a missing User, a one-byte or unreadable digest, an empty or
  // 65-byte salt, an iteration count of 0, non-digits, one over the maximum or beyond ten digits,
  // a line without "=", a file cut in half, and empty text with no block.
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

RefusalRecord of_user(const std::string& user, const std::string& refused_at = "2026-05-04") {
  RefusalRecord r = record();
  r.user = user;
  r.refused_at = refused_at;
  return r;
}

std::vector<std::string> users_of(const std::vector<RefusalRecord>& records) {
  std::vector<std::string> users;
  for (const RefusalRecord& r : records) users.push_back(r.user);
  return users;
}

// One record for each user: the remarks once, each record from its
// "Refused=" line, a blank line between them; a file of one record is the
// file of every earlier release.
TEST(RefusalRecord, RecordsOfSeveralUsers) {
  const std::vector<RefusalRecord> written = {of_user("MONITOR"), of_user("PRTGMON")};
  const std::string text = format_refusal_file(written);
  const std::string one = format_refusal_file(written[0]);
  EXPECT_EQ(one.find("# One record for each user"), std::string::npos);
  EXPECT_NE(text.find("this file to let the next run try the same credentials again.\n"
                      "# One record for each user: a successful logon of the user deletes its "
                      "record.\nRefused="),
            std::string::npos);
  // The first record's Digest line, one blank line, then the second record's Refused line: the
  // blank line comes only between records.
  EXPECT_NE(text.find("\nDigest=" + to_hex(written[0].digest) + "\n\nRefused=2026-05-04\n"),
            std::string::npos);
  auto read = parse_refusal_file(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  expect_same((*read)[0], written[0]);
  expect_same((*read)[1], written[1]);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(format_refusal_file(written, "\r\n"), crlf);
  ASSERT_TRUE(parse_refusal_file(crlf));
  EXPECT_EQ(users_of(*parse_refusal_file(crlf)), (std::vector<std::string>{"MONITOR", "PRTGMON"}));
  // Without the blank line between them, the records read the same.
  std::string joined = text;
  // Erasing one "\n" of the pair removes the blank line; parsing still splits at the second
  // "Refused=".
  joined.erase(joined.find("\n\nRefused=") + 1, 1);
  EXPECT_EQ(users_of(*parse_refusal_file(joined)), users_of(written));
}

TEST(RefusalRecord, ARecordThatCannotBeReadSpoilsTheFile) {
  const std::string good = format_refusal_file({of_user("A"), of_user("B")});
  std::string without_digest = good;
  // The second record's Digest line is removed, which spoils the whole file and not only that
  // record.
  const std::size_t second = without_digest.rfind("Digest=");
  without_digest.erase(second, without_digest.find('\n', second) + 1 - second);
  EXPECT_FALSE(parse_refusal_file(without_digest));
  // Two records of one user: the sensor never writes them, and cannot tell
  // which one holds.
  EXPECT_FALSE(parse_refusal_file(format_refusal_file({of_user("A"), of_user("A")})));
  // Control characters read as they are written, "?": so "A\tB" and "A?B"
  // are one user.
  const std::string single = format_refusal_file(of_user("A?B"));
  std::string tab = single.substr(single.find("Refused="));
  // The 8 characters "User=A?B" become "User=A\tB"; joined to the original, both blocks read the
  // user "A?B", a duplicate.
  tab.replace(tab.find("User=A?B"), 8, "User=A\tB");
  EXPECT_FALSE(parse_refusal_file(single + "\n" + tab));
  EXPECT_EQ(users_of(*parse_refusal_file(tab)), std::vector<std::string>{"A?B"});
  // A text with remarks alone yields no block, hence no records at all.
  EXPECT_FALSE(parse_refusal_file("# remarks only\n"));
}

TEST(RefusalRecord, ARefusalReplacesOnlyItsUsersRecord) {
  // The refusal times "1", "2", "3" mark which call each surviving record came from.
  std::vector<RefusalRecord> records = with_refusal({}, of_user("A", "1"));
  records = with_refusal(records, of_user("B", "2"));
  records = with_refusal(records, of_user("A", "3"));
  EXPECT_EQ(users_of(records), (std::vector<std::string>{"A", "B"}));
  // A's record was replaced where it stood: still first, now with the time of the third call.
  EXPECT_EQ(records[0].refused_at, "3");
  EXPECT_EQ(records[1].refused_at, "2");
  EXPECT_EQ(users_of(without_user(records, "A")), std::vector<std::string>{"B"});
  EXPECT_EQ(users_of(without_user(records, "C")), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(without_user(without_user(records, "A"), "B").empty());
  // Beyond the most records a file keeps, the one that stood longest gives
  // way; the file stays within its size limit.
  std::vector<RefusalRecord> many;
  for (std::size_t i = 0; i <= kMaxRefusalRecords; ++i) {
    // The loop runs kMaxRefusalRecords + 1 times with 60-character users and long fields, so the
    // file is near its largest and user 0 must give way.
    RefusalRecord r = of_user(std::string(60, 'U') + std::to_string(i));
    r.reason = std::string(kRefusalReasonLimit, 'r');
    r.destination = std::string(60, 'D');
    r.target = "gateway " + std::string(60, 'g') + ", service " + std::string(60, 's');
    r.client = std::string(60, 'C');
    r.salt = std::string(kMaxRefusalSaltSize, 's');
    many = with_refusal(many, r);
  }
  ASSERT_EQ(many.size(), kMaxRefusalRecords);
  // User 0 was first in and is the one dropped, leaving user 1 at the front.
  EXPECT_EQ(many.front().user, std::string(60, 'U') + "1");
  const std::string full = format_refusal_file(many, "\r\n");
  // Even these large records with CR LF ends stay within kRefusalFileLimit, so read_refusal_file
  // accepts the largest file the sensor writes.
  EXPECT_LE(full.size(), kRefusalFileLimit);
  ASSERT_TRUE(parse_refusal_file(full));
  EXPECT_EQ(parse_refusal_file(full)->size(), kMaxRefusalRecords);
}

TEST(RefusalRecord, FileBesideTheProfile) {
  // The suffix is appended to the whole path, after the profile's own extension.
  EXPECT_EQ(refusal_file_path("/prtg/EXEXML/PRD.P00"), "/prtg/EXEXML/PRD.P00.refused");
  EXPECT_EQ(refusal_file_path("PRD.P00"), "PRD.P00.refused");
}

}  // namespace
}  // namespace kestrovan
