#include "profiles/profile_review.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "profiles/profile_reader.h"

namespace kestrovan {
namespace {

const std::string kComplete =
    "Extcompany.: ACME\n"
    "Destination: BIN\n"
    "Client.....: 100\n"
    "User.......: monitor\n"
    "Password...: 9-6\"Luo#wPGIosS4b}fV'gtb\n"
    "Language...: E\n"
    "Mode.......: R/3\n"
    "Hostname...: sapbin01\n"
    "Sysnr......: 00\n"
    "Gwhost.....: sapgw01\n"
    "Gwservice..: sapgw00\n";

std::vector<std::string> notes_of(const std::string& content, bool credentials_in_profile = true) {
  std::FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  return profile_value_notes(file, kSingleRunLineLimit, credentials_in_profile);
}

// The complete profile with one line replaced.
std::string with_line(const std::string& label, const std::string& line) {
  std::string text = kComplete;
  std::size_t at = text.find(label);
  text.replace(at, text.find('\n', at) - at, line);
  return text;
}

TEST(ProfileValueNotes, NamesTheFieldAndTheConsequence) {
  struct Row {
    std::string profile;
    std::vector<std::string> notes;
  };
  const Row rows[] = {
      {kComplete, {}},
      {with_line("Password", "Password...: 9-6\"Luo#wPGIosS4b}fV'gtb "),
       {"Password ends in a blank, taken as part of the stored form: it is then invalid "
        "(Error 1004)"}},
      {with_line("Client", "Client.....: 10"),
       {"Client \"10\" is too short: at least 3 characters needed (Error 1003)"}},
      {with_line("Client", "Client.....:100"),
       {"Client \"00\" is too short: at least 3 characters needed (Error 1003)"}},
      {with_line("Hostname", "Hostname...: sapbin01  "),
       {"Hostname \"sapbin01  \" ends in 2 blanks, taken as part of the value: SAP's library "
        "finds no host of that name"}},
      {with_line("Language", "Remark: no language"),
       {"Language is missing: at least 1 character needed (Error 1003)"}},
      // A missing user has its own message; the last of two lines counts.
      {with_line("User", "Hostname...: sapbin01 "), {}},
  };
  for (const Row& row : rows) EXPECT_EQ(notes_of(row.profile), row.notes) << row.profile;
}

// With the credentials from PRTG the profile's user and password lines are
// not used, and no note speaks of them; the other fields' notes stay.
TEST(ProfileValueNotes, NoneOnUserAndPasswordTakenFromPrtg) {
  std::string profile = kComplete;
  auto replace = [&](const std::string& from, const std::string& to) {
    profile.replace(profile.find(from), from.size(), to);
  };
  replace("gtb\n", "gtb \n");    // a password that ends in a blank
  replace("monitor\n", "m \n");  // a user that ends in a blank
  replace("100\n", "10\n");      // a client too short
  EXPECT_EQ(notes_of(profile, false),
            std::vector<std::string>{
                "Client \"10\" is too short: at least 3 characters needed (Error 1003)"});
  EXPECT_EQ(notes_of(profile).size(), 3u);
}

// A profile beyond its limit has no notes: the run's Error 1008 says it.
TEST(ProfileValueNotes, NoneForAFileBeyondTheLimit) {
  std::FILE* file = std::tmpfile();
  const std::string short_client = "Client.....: 1\n";
  std::fwrite(short_client.data(), 1, short_client.size(), file);
  ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(kProfileFileLimit + 1)), 0);
  std::rewind(file);
  EXPECT_TRUE(profile_value_notes(file, kSingleRunLineLimit).empty());
}

TEST(ProfileValueNotes, NeverShowsThePassword) {
  for (const std::string& note :
       notes_of(with_line("Password", "Password...: 9-6\"Luo#wPGIosS4b}fV'gtb  ")))
    EXPECT_EQ(note.find("Luo"), std::string::npos) << note;
}

}  // namespace
}  // namespace kestrovan
