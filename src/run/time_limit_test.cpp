// The time limit ends the process, so each case runs in a child process whose
// standard output (the document) and system-log lines go to its standard
// error, where the parent reads them.
#include "run/time_limit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "output/result_document.h"
#include "platform/file_write_hold.h"
#include "platform/output_claims.h"
#include "platform/platform.h"
#include "run/run_ending.h"

namespace kestrovan {
namespace {

void log_to_stderr(std::string_view line) {
  (void)!write(2, "system log: ", 12);
  (void)!write(2, line.data(), line.size());
  (void)!write(2, "\n", 1);
}

// How soon the children's limit passes: a 1 s limit armed as if the process
// had started this much earlier than 1 s ago, so that the cases need not wait
// a whole second each.
constexpr auto kLimitPasses = std::chrono::milliseconds(100);
// Long enough after the limit for it to have ended the process.
constexpr auto kPastTheLimit = std::chrono::milliseconds(400);

// In the child: standard output goes to standard error, where the parent
// reads it, and a 1 s limit starts, naming PRD, to pass after kLimitPasses.
void start_limit_in_child() {
  std::fflush(stdout);
  dup2(2, 1);
  start_time_limit(1, std::chrono::steady_clock::now() - std::chrono::seconds(1) + kLimitPasses,
                   "PRD");
}

// The pattern of a child's whole output: `before`, the document a 1 s limit
// prints for `subject`, then `after`.
std::string output_with_limit_document(std::string_view before, std::string_view subject,
                                       std::string_view after) {
  std::string pattern = "^";
  pattern.append(before).append(
      "<Prtg>\n<Error>1</Error>\n<Text>Error 1050: No answer within 1 s from ");
  pattern.append(subject).append("\\.\\.\\.</Text>\n</Prtg>\n").append(after).append("$");
  return pattern;
}

// Starts a 1 s limit and blocks like a library call that never returns;
// `blocked_signals`: with every signal blocked, as a parent may leave the
// mask (it survives exec).
void hang_past_the_limit(bool system_log_open, bool blocked_signals = false) {
  if (blocked_signals) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
  }
  platform::set_system_log_sink(log_to_stderr);
  if (system_log_open) platform::open_system_log();
  start_limit_in_child();
  name_time_limit_subject("BIN");
  std::this_thread::sleep_for(std::chrono::seconds(20));
  std::exit(0);
}

TEST(TimeLimitDeathTest, EndsTheProcessWithExitCode2AndTellsTheSystemLog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool blocked_signals : {false, true}) {
    SCOPED_TRACE(blocked_signals ? "every signal blocked" : "no signal blocked");
    EXPECT_EXIT(hang_past_the_limit(true, blocked_signals), testing::ExitedWithCode(2),
                output_with_limit_document("", "BIN", "system log: 0 time limit reached 1 s\n"));
  }
}

TEST(TimeLimitDeathTest, WritesNothingToAClosedSystemLog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(hang_past_the_limit(false), testing::ExitedWithCode(2), "</Prtg>\n$");
}

// A host may arm the process's interval timer before it starts the sensor,
// to end it at the host's own timeout. The limit leaves that alarm as it is.
void hang_with_the_hosts_alarm() {
  itimerval hosts_alarm{};
  hosts_alarm.it_value.tv_sec = 30;
  setitimer(ITIMER_REAL, &hosts_alarm, nullptr);
  start_limit_in_child();
  itimerval left{};
  getitimer(ITIMER_REAL, &left);
  if (left.it_value.tv_sec >= 28) (void)!write(2, "host's alarm kept\n", 18);
  std::this_thread::sleep_for(std::chrono::seconds(20));
  std::exit(0);
}

TEST(TimeLimitDeathTest, LeavesAnAlarmOfTheHostAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(hang_with_the_hosts_alarm(), testing::ExitedWithCode(2),
              output_with_limit_document("host's alarm kept\n", "PRD", ""));
}

// A write that is still in progress when the limit passes: the limit must
// wait for it and then end the run, which must not go on to its final
// document.
void pass_the_limit_in_a_write() {
  start_limit_in_child();
  // The write's second half is still to come when the limit passes.
  platform::write_stdout("progress ", [] {
    std::this_thread::sleep_for(kPastTheLimit);
    (void)!write(1, "line\n", 5);
  });
  platform::claim_stdout_for_run();
  platform::write_stdout("final document\n");
  std::exit(0);
}

TEST(TimeLimitDeathTest, WaitsForAWriteInProgressAndThenEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(pass_the_limit_in_a_write(), testing::ExitedWithCode(2),
              output_with_limit_document("progress line\n", "PRD", ""));
}

// A write that never ends (a pipe that nobody reads) holds the writers'
// lock: the limit waits for it only a bounded time and then ends the
// process, with no document after the half-written text.
void pass_the_limit_in_a_stuck_write() {
  start_limit_in_child();
  platform::write_stdout("progress ", [] {
    std::this_thread::sleep_for(std::chrono::seconds(20));
    (void)!write(1, "line\n", 5);
  });
  std::exit(0);
}

TEST(TimeLimitDeathTest, EndsTheProcessBehindAWriteThatNeverEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto begun = std::chrono::steady_clock::now();
  EXPECT_EXIT(pass_the_limit_in_a_stuck_write(), testing::ExitedWithCode(2), "^progress $");
  EXPECT_LT(std::chrono::steady_clock::now() - begun,
            kLimitPasses + platform::kLimitWriteWait + std::chrono::seconds(2));
}

// A file the run writes whole (the refusal record) when the limit passes:
// the limit lets it finish before it ends the process.
std::string record_path() { return testing::TempDir() + "kestrovan-limit-record"; }

void pass_the_limit_while_writing_a_record() {
  start_limit_in_child();
  {
    platform::FileWriteHold hold;
    std::this_thread::sleep_for(kPastTheLimit);
    std::ofstream(record_path()) << "whole";
  }
  std::this_thread::sleep_for(std::chrono::seconds(20));
  std::exit(0);
}

TEST(TimeLimitDeathTest, LetsAFileBeingWrittenWholeFinishFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::remove(record_path().c_str());
  EXPECT_EXIT(pass_the_limit_while_writing_a_record(), testing::ExitedWithCode(2),
              output_with_limit_document("", "PRD", ""));
  std::ifstream record(record_path());
  std::string content;
  std::getline(record, content);
  EXPECT_EQ(content, "whole");
  std::remove(record_path().c_str());
}

// The run claimed its output before the limit: it ends by itself.
void claim_before_the_limit() {
  start_limit_in_child();
  platform::claim_stdout_for_run();
  platform::write_stdout("final document\n");
  std::this_thread::sleep_for(kPastTheLimit);
  std::exit(0);
}

TEST(TimeLimitDeathTest, LeavesARunThatClaimedItsOutputAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(claim_before_the_limit(), testing::ExitedWithCode(0), "^final document\n$");
}

// The ending's document must be the error document (once a global run's
// document is open, its closing lines) of the whole message, escaped and cut
// as any error message.
TEST(TimeLimit, DocumentNamesTheSubjectAsAnyErrorDocumentWould) {
  // Armed for far longer than the test runs.
  start_time_limit(900, std::chrono::steady_clock::now(), "PRD");
  const std::string subjects[] = {"BIN", "A&B<C>\x01", "K\xE4se", std::string(5000, '&'), "BIN"};
  for (bool open : {false, true}) {
    if (open) print_document_opening("", HostKind::kExexml);
    for (const std::string& subject : subjects) {
      SCOPED_TRACE(subject.substr(0, 20) + (open ? " (document open)" : ""));
      name_time_limit_subject(subject);
      const std::string message = "Error 1050: No answer within 900 s from " + subject + "...";
      ResultDocument expected;
      open ? error_closing(expected, message) : error_document(expected, message);
      EXPECT_EQ(time_limit_document(), expected.text);
    }
  }
}

}  // namespace
}  // namespace kestrovan
