// An exception that escapes a run ends it with Error 1070 and exit code 2.
// Standard output's end is claimed once a process, so each case runs in a
// child process whose standard output goes to its standard error, where the
// parent reads it.
#include "run/run_ending.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <stdexcept>

#include "platform/output_claims.h"
#include "run/parallel_turns.h"

namespace kestrovan {
namespace {

// In the child: runs `run` as the process runs the sensor, and ends with its
// exit code.
[[noreturn]] void run_in_child(const std::function<int()>& run) {
  std::fflush(stdout);
  dup2(2, 1);
  std::exit(run_catching_failures(run));
}

constexpr const char* kOutOfMemory =
    "<Error>1</Error>\n<Text>Error 1070: Run ended by an internal failure "
    "\\(std::bad_alloc: out of memory\\)\\.\\.\\.</Text>\n</Prtg>\n$";

TEST(RunEndingDeathTest, AnExceptionEndsTheRunWithAnErrorDocument) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_in_child([]() -> int { throw std::bad_alloc(); }), testing::ExitedWithCode(2),
              std::string("^<Prtg>\n") + kOutOfMemory);
  EXPECT_EXIT(run_in_child([]() -> int { throw std::length_error("basic_string::_M_create"); }),
              testing::ExitedWithCode(2),
              "^<Prtg>\n<Error>1</Error>\n<Text>Error 1070: Run ended by an internal failure "
              "\\(basic_string::_M_create\\)\\.\\.\\.</Text>\n</Prtg>\n$");
}

// A global run's document is open when a worker thread runs out of memory:
// the exception reaches the driver in list order, and the error lines close
// the open document.
int global_run_out_of_memory_in_a_worker() {
  print_document_opening("\n<Prtg>\n\n", HostKind::kExexml);
  ParallelTurns<int> turns(5, 3, [](std::size_t index) {
    if (index == 2) throw std::bad_alloc();
    return static_cast<int>(index);
  });
  for (std::size_t i = 0; i < 5; ++i) {
    try {
      print("turn " + std::to_string(turns.result(i)) + "\n");
    } catch (...) {
      turns.stop();
      throw;
    }
    turns.reported(i);
  }
  turns.stop();
  return 0;
}

TEST(RunEndingDeathTest, AnExceptionInAWorkerClosesTheOpenDocument) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_in_child(global_run_out_of_memory_in_a_worker), testing::ExitedWithCode(2),
              std::string("^\n<Prtg>\n\nturn 0\nturn 1\n") + kOutOfMemory);
}

// A text host kind's global run has no XML document to close: the error
// document follows what was printed.
TEST(RunEndingDeathTest, ATextHostKindGetsTheErrorDocument) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_in_child([]() -> int {
                print_document_opening("\n", HostKind::kQuendar);
                throw std::bad_alloc();
              }),
              testing::ExitedWithCode(2), std::string("^\n<Prtg>\n") + kOutOfMemory);
}

// After the run's final document, a failure prints nothing more: standard
// output holds one document.
TEST(RunEndingDeathTest, NothingFollowsTheFinalDocument) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_in_child([]() -> int {
                print_final("final document\n");
                throw std::bad_alloc();
              }),
              testing::ExitedWithCode(2), "^final document\n$");
}

}  // namespace
}  // namespace kestrovan
