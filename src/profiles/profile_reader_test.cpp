/*
 * Runs read_profile on temporary files and check_profile on what it read. The tests cover the
 * column and label rules, long lines read in pieces, bad passwords, the size limit, the order of
 * the completeness checks and credentials taken from PRTG. file_with turns text into a readable
 * file, stored gives a scrambled password, and read chains reading and checking with the
 * single-run line limit.
 */
#include "profiles/profile_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "profiles/password_encoder.h"

namespace kestrovan {
namespace {

// The file is rewound after writing so that reading starts at its first byte; read_profile closes
// it.
std::FILE* file_with(const std::string& content) {
  std::FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  return file;
}

// Each call builds a fresh engine with the same seed, so every scramble starts from the same
// random state.
std::string stored(const std::string& password) {
  std::mt19937 random(42);
  return *scramble_password(password, random);
}

// Every field meets its minimum, so this text passes both reading and checking.
std::string complete_profile() {
  return "Extcompany.: ACME\n"
         "Destination: BIN\n"
         "Client.....: 100\n"
         "User.......: monitor\n"
         "Password...: " +
         stored("Geheim99") +
         "\n"
         "Language...: E\n"
         "Mode.......: R/3\n"
         "Hostname...: sapbin01\n"
         "Sysnr......: 00\n"
         "Gwhost.....: sapgw01\n"
         "Gwservice..: sapgw00\n";
}

struct Read {
  Failure read_error;
  Failure check_error;
  ConnectionParameters parameters;
};

// The check runs only when reading succeeded, so after a read failure check_error stays empty.
Read read(const std::string& content) {
  Read result;
  if (auto fault =
          read_profile(file_with(content), "PRD.P00", kSingleRunLineLimit, result.parameters))
    result.read_error = fault->message;
  if (!result.read_error) result.check_error = check_profile(result.parameters, "PRD.P00");
  return result;
}

TEST(ReadProfile, CompleteProfile) {
  Read result = read(complete_profile());
  EXPECT_FALSE(result.read_error);
  EXPECT_FALSE(result.check_error);
  EXPECT_EQ(result.parameters.destination, "BIN");
  // The user comes out upper-cased and the password unscrambled to its plain text.
  EXPECT_EQ(result.parameters.user, "MONITOR");
  EXPECT_EQ(result.parameters.password, "Geheim99");
  EXPECT_EQ(result.parameters.hostname, "sapbin01");
  EXPECT_EQ(result.parameters.gwservice, "sapgw00");
}

TEST(ReadProfile, ColumnRules) {
  struct Row {
    std::string line;
    std::string client;
  };
  // Each row is one line followed by a newline. The rows cover the 60-character cut, lines of
  // exactly 12 or 13 characters that give an empty value, and a carriage return that does not
  // reach the value.
  const Row rows[] = {
      {"Client.....: 100", "100"},
      {"Client.....:100", "00"},        // the 13th character is skipped, whatever it is
      {"Client.....:  100 ", " 100 "},  // values are not trimmed
      {"client.....: 100", ""},         // labels are case-sensitive
      {"Client.....:", ""},
      {"Client.....: ", ""},
      {"Client.....: " + std::string(70, '7'), std::string(60, '7')},
      {"Client.....: 100\r", "100"},
      {"Client.....: 1\x00"
       "00",
       "1"},                                          // text ends at a zero byte
      {"Client.....: 100\nClient.....: 200", "200"},  // the last occurrence wins
  };
  for (const Row& row : rows) {
    ConnectionParameters parameters;
    EXPECT_FALSE(read_profile(file_with(row.line + "\n"), "P", kSingleRunLineLimit, parameters));
    EXPECT_EQ(parameters.client, row.client) << row.line;
  }
}

TEST(ReadProfile, LongLinesAreReadInPieces) {
  // A single-profile run reads 159 characters at a time: what follows is a
  // line of its own, an entry when it begins with a label.
  struct Row {
    std::size_t filler;
    bool global_run;
    std::string client;
  };
  // "Destination: " is 13 characters, so filler 146 fills a 159-character piece exactly and
  // "Client.....: 300" starts the next piece. With 147 the next piece starts "xClient.....", which
  // matches no label. The 199 limit reads 146 in one piece, while 186 again ends a piece right
  // before the label.
  const Row rows[] = {{146, false, "300"}, {147, false, ""}, {146, true, ""}, {186, true, "300"}};
  for (const Row& row : rows) {
    std::string line = "Destination: " + std::string(row.filler, 'x') + "Client.....: 300\n";
    ConnectionParameters parameters;
    EXPECT_FALSE(read_profile(file_with(line), "P",
                              row.global_run ? kGlobalRunLineLimit : kSingleRunLineLimit,
                              parameters));
    // However the line is split, the destination keeps only its first 60 characters.
    EXPECT_EQ(parameters.destination, std::string(60, 'x'));
    EXPECT_EQ(parameters.client, row.client) << row.filler << " " << row.global_run;
  }
}

TEST(ReadProfile, TheFirstBadPasswordIsReported) {
  std::string wrong = stored("Geheim99");
  // Setting the character to 'B' if it is 'A', and to 'A' otherwise, always makes the stored form
  // differ from the good one.
  wrong[10] = wrong[10] == 'A' ? 'B' : 'A';
  const std::pair<std::string, std::string> rows[] = {
      {"short", "Error 1004: Invalid Password in Profile PRD.P00 found..."},
      {wrong, "Error 1005: Wrong Password in Profile PRD.P00 found..."},
  };
  for (const auto& [value, message] : rows) {
    // A later good password does not mend it; the lines after it are read
    // (a global run shows them in its progress line).
    Read result = read("Password...: " + value +
                       "\nUser.......: late\nPassword...: " + stored("Geheim99") + "\n");
    EXPECT_EQ(result.read_error.value_or(""), message);
    // The user line after the bad password was still read and upper-cased.
    EXPECT_EQ(result.parameters.user, "LATE");
  }
}

TEST(ReadProfile, ABadPasswordKeepsTheEarlierPassword) {
  ConnectionParameters parameters;
  // The value set before the read must survive the bad stored password.
  parameters.password = "earlier";
  EXPECT_TRUE(
      read_profile(file_with("Password...: short\n"), "P", kGlobalRunLineLimit, parameters));
  EXPECT_EQ(parameters.password, "earlier");
}

// A profile beyond its limit (a sparse file: no real gigabytes) is refused
// without a field read; one right at the limit is read.
TEST(ReadProfile, AFileBeyondTheLimitIsRefusedUnread) {
  // Both sides of the limit: exactly kProfileFileLimit bytes is read, one byte more is refused.
  for (std::size_t size : {kProfileFileLimit, kProfileFileLimit + 1}) {
    std::FILE* file = file_with(complete_profile());
    // Extending the file pads it with zero bytes. Cut at their first zero, those pieces become
    // empty text shorter than a label and are skipped, so the profile's own fields remain.
    ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(size)), 0);
    ConnectionParameters parameters;
    parameters.destination = "OLD";
    const auto fault = read_profile(file, "PRD.P00", kSingleRunLineLimit, parameters);
    // Turns the fault into a Failure so that messages compare as in the other tests.
    const Failure error = fault ? Failure(fault->message) : std::nullopt;
    EXPECT_EQ(fault && fault->too_large, size > kProfileFileLimit);
    if (size == kProfileFileLimit) {
      EXPECT_FALSE(error);
      EXPECT_EQ(parameters.destination, "BIN");
    } else {
      EXPECT_EQ(error.value_or(""), "Error 1008: Profile PRD.P00 is larger than 1 MiB...");
      EXPECT_EQ(parameters.destination, "OLD");
    }
  }
}

TEST(CheckProfile, OrderOfTheChecks) {
  // Removes the label's line together with its newline, so the field is never assigned.
  auto without = [](const std::string& label) {
    std::string profile = complete_profile();
    std::size_t at = profile.find(label);
    profile.erase(at, profile.find('\n', at) - at + 1);
    return profile;
  };
  // Replaces the line's text but keeps its newline; an empty value leaves only the label and a
  // blank.
  auto replaced = [](const std::string& label, const std::string& value) {
    std::string profile = complete_profile();
    std::size_t at = profile.find(label);
    profile.replace(at, profile.find('\n', at) - at, label + " " + value);
    return profile;
  };
  const std::pair<std::string, std::string> rows[] = {
      {without("User.......:"), "Error 1006: Username in Profile PRD.P00 is missing..."},
      {without("User.......:") + "Client.....: 1\n",
       "Error 1006: Username in Profile PRD.P00 is missing..."},
      {without("Password...:"), "Error 1007: Password in Profile PRD.P00 is missing..."},
      {replaced("Password...:", ""), "Error 1007: Password in Profile PRD.P00 is missing..."},
      {replaced("Password...:", stored("a")),
       "Error 1003: Invalid Parameter(s) at PRD.P00 found..."},
      {replaced("Extcompany.:", "A"), "Error 1003: Invalid Parameter(s) at PRD.P00 found..."},
      {replaced("Language...:", ""), "Error 1003: Invalid Parameter(s) at PRD.P00 found..."},
      {without("Gwservice..:"), "Error 1003: Invalid Parameter(s) at PRD.P00 found..."},
  };
  for (const auto& [profile, message] : rows) {
    EXPECT_EQ(read(profile).check_error.value_or(""), message);
  }
  // A single character meets Language's minimum of 1.
  EXPECT_FALSE(read(replaced("Language...:", "D")).check_error);
}

// With user and password from PRTG the profile needs neither line, nor a
// user or password of the minimum length; every other field still counts.
TEST(CheckProfile, CredentialsFromPrtg) {
  // Reads the complete profile once; each row then changes one field of a copy.
  ConnectionParameters complete;
  ASSERT_FALSE(
      read_profile(file_with(complete_profile()), "PRD.P00", kSingleRunLineLimit, complete));
  struct Row {
    std::string ConnectionParameters::*member;
    std::string value;
    bool complete;
  };
  const Row rows[] = {
      {&ConnectionParameters::user, "", true},      {&ConnectionParameters::user, "M", true},
      {&ConnectionParameters::password, "", true},  {&ConnectionParameters::password, "a", true},
      {&ConnectionParameters::client, "10", false}, {&ConnectionParameters::hostname, "", false},
  };
  for (const Row& row : rows) {
    ConnectionParameters p = complete;
    p.*row.member = row.value;
    // With false, the user and password rows pass whatever their value, while a two-character
    // client or an empty hostname still fails.
    EXPECT_EQ(check_profile(p, "PRD.P00", false).has_value(), !row.complete) << row.value;
  }
  ConnectionParameters neither = complete;
  neither.user.clear();
  neither.password.clear();
  EXPECT_FALSE(check_profile(neither, "PRD.P00", false));
  // The same parameters with the default true fail at once on the empty user.
  EXPECT_EQ(check_profile(neither, "PRD.P00").value_or(""),
            "Error 1006: Username in Profile PRD.P00 is missing...");
}

}  // namespace
}  // namespace kestrovan
