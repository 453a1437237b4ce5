// The run drivers against a fake library at the session seam
// (tests/support/fake_rfc_library.h): what the single run, the global run
// (one turn after the other and four at once) and --check make of each
// answer, and what they ask of the library.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

#include "profiles/location.h"
#include "rfc/logon_turns.h"
#include "run/check_system.h"
#include "run/global_run.h"
#include "run/single_run.h"
#include "run/startup.h"
#include "support/fake_rfc_library.h"
#include "support/test_directory.h"

namespace kestrovan {
namespace {

using testing_support::FakeRfcLibrary;
using testing_support::FakeSystem;

// Password Geheim99.
std::string profile(const std::string& destination, const std::string& host = "prd") {
  return "Extcompany.: ACME\nDestination: " + destination +
         "\nClient.....: 100\nUser.......: monitor\n"
         "Password...: 9-6\"Luo#wPGIosS4b}fV'gtb\nLanguage...: E\nMode.......: R/3\n"
         "Hostname...: " +
         host + "\nSysnr......: 00\nGwhost.....: sapgw01\nGwservice..: sapgw00\n";
}

std::string error_document(const std::string& message) {
  return "<Prtg>\n<Error>1</Error>\n<Text>" + message + "</Text>\n</Prtg>\n";
}

class RunDrivers : public testing_support::TestDirectory {
 protected:
  // A run of the arguments after the program, for the host kind Vornelk
  // (the profile where the name says) through the fake.
  // Each run a process of its own: nothing remembered of an earlier one.
  RunState state(const std::vector<std::string>& arguments, unsigned parallel = 1) {
    forget_logon_turns();
    RunState run;
    std::vector<std::string> all = {"Kestrovan"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    EXPECT_FALSE(start_up(all, "12:00:00", run.startup));
    run.document.host = HostKind::kVornelk;
    run.parallel = parallel;
    EXPECT_FALSE(locate_profile(run.startup.profile_argument, run.startup.options,
                                run.startup.options.item_mode, run.document.host, real_file_probe(),
                                run.location, '/'));
    auto library = std::make_unique<FakeRfcLibrary>();
    library->systems = systems;
    fake = library.get();
    run.library = std::move(library);
    return run;
  }

  // Runs `driver` and returns its standard output, every clock time in it
  // as "HH:MM:SS".
  std::string output_of(const std::function<int()>& driver, int& exit_code) {
    testing::internal::CaptureStdout();
    exit_code = driver();
    static const std::regex kTime("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]");
    return std::regex_replace(testing::internal::GetCapturedStdout(), kTime, "HH:MM:SS");
  }

  std::map<std::string, FakeSystem> systems;
  FakeRfcLibrary* fake = nullptr;
};

TEST_F(RunDrivers, SingleRunOfEachAnswer) {
  const std::string logon = "log_on PRD host prd, system number 0";
  struct Case {
    const char* what;
    std::function<void(FakeSystem&)> arrange;
    int exit_code;
    std::string message;  // of the error document; empty: the run's own
    std::vector<std::string> events;
    bool refusal_recorded = false;
  } cases[] = {
      {"accepted",
       [](FakeSystem&) {},
       0,
       "",
       {"install_error_handler", "review PRD", logon, "close PRD", "discard_trace"}},
      {"credentials refused",
       [](FakeSystem& s) {
         s.accepts = false;
         s.logon_failure = {LogonFailureKind::kRefused, "Name or password is incorrect"};
       },
       2,
       "Error 1011: RFC-Open for PRD failed ! - the fake's hint",
       {"install_error_handler", "review PRD", logon},
       true},
      {"not reached",
       [](FakeSystem& s) {
         s.accepts = false;
         s.logon_failure = {LogonFailureKind::kNotReached, "partner not reached"};
       },
       2,
       "Error 1011: RFC-Open for PRD failed ! - the fake's hint",
       {"install_error_handler", "review PRD", logon}},
      {"the review stops the plan",
       [](FakeSystem& s) { s.review_stop = "Error 1062: stop"; },
       2,
       "Error 1062: stop",
       {"install_error_handler", "review PRD"}},
      {"the review refuses the plan",
       [](FakeSystem& s) { s.review_refusal = "no R/2 here"; },
       2,
       "Error 1011: RFC-Open for PRD failed ! - no R/2 here",
       {"install_error_handler", "review PRD"}},
      {"no logon for a lock",
       [](FakeSystem& s) { s.before_logon = "Error 1060: held"; },
       2,
       "Error 1060: held",
       {"install_error_handler", "review PRD", logon}},
      {"the system information fails",
       [](FakeSystem& s) { s.system_information_failure = "Error 1013: Sys-Exception raised !"; },
       2,
       "Error 1013: Sys-Exception raised ! - the fake's hint",
       {"install_error_handler", "review PRD", logon, "close PRD"}},
      {"no DB2 for IBM i",
       [](FakeSystem& s) { s.database_system = "ORA"; },
       2,
       "Error 1018: DataBase mismatch !",
       {"install_error_handler", "review PRD", logon, "close PRD"}},
      {"the dictionary check fails",
       [](FakeSystem& s) { s.dictionary_failure = "Error 1012: Exception.: NOT_FOUND"; },
       2,
       "Error 1012: Exception.: NOT_FOUND - the fake's hint",
       {"install_error_handler", "review PRD", logon, "close PRD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("PRD.P00", profile("PRD"));
    std::filesystem::remove("PRD.P00.refused");
    systems.clear();
    c.arrange(systems["PRD"]);
    RunState run = state({"PRD"});
    int exit_code = -1;
    const std::string out = output_of([&] { return run_single_profile(run); }, exit_code);
    EXPECT_EQ(exit_code, c.exit_code);
    if (c.message.empty()) {
      EXPECT_NE(out.find("<Text>(PRD) Kestrovan: Info=DB4,Date=20261212,Time=235959,Sid=BIN"),
                std::string::npos)
          << out;
      EXPECT_NE(out.find("<Value>1.234</Value>"), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, error_document(c.message));
    }
    EXPECT_EQ(fake->events(), c.events);
    EXPECT_EQ(exists("PRD.P00.refused"), c.refusal_recorded);
  }
}

// A refusal recorded before: the run stops before it asks anything of the
// library, and another password logs on again.
TEST_F(RunDrivers, SingleRunStopsForARecordedRefusal) {
  write("PRD.P00", profile("PRD"));
  systems["PRD"].accepts = false;
  systems["PRD"].logon_failure = {LogonFailureKind::kRefused, "wrong"};
  int exit_code = -1;
  RunState first = state({"PRD"});
  output_of([&] { return run_single_profile(first); }, exit_code);
  ASSERT_TRUE(exists("PRD.P00.refused"));
  RunState second = state({"PRD"});
  const std::string out = output_of([&] { return run_single_profile(second); }, exit_code);
  EXPECT_EQ(exit_code, 2);
  EXPECT_EQ(out.rfind("<Prtg>\n<Error>1</Error>\n<Text>Error 1080: Logon to PRD refused at ", 0),
            0u)
      << out;
  EXPECT_TRUE(fake->events().empty());
}

// Progress lines: the logon through a per-destination file is announced
// when it is tried, also when the library then refuses it, never when the
// review stops it before.
TEST_F(RunDrivers, ThePerDestinationFileIsAnnouncedWhenTheLogonIsTried) {
  write("PRD.P00", profile("PRD"));
  write("SapRfc.PRD", "DEST=PRD\n");
  const char* announcement = "* SapRfc.Ini.......: PRD<\n";
  struct Case {
    const char* what;
    std::function<void(FakeSystem&)> arrange;
    bool announced;
  } cases[] = {
      {"tried", [](FakeSystem&) {}, true},
      {"refused by the review", [](FakeSystem& s) { s.review_refusal = "no block"; }, true},
      {"stopped by the review", [](FakeSystem& s) { s.review_stop = "Error 1062: x"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    systems.clear();
    c.arrange(systems["PRD"]);
    RunState run = state({"PRD", "#"});
    int exit_code = -1;
    const std::string out = output_of([&] { return run_single_profile(run); }, exit_code);
    EXPECT_EQ(out.find(announcement) != std::string::npos, c.announced) << out;
  }
}

// The turns of a global run, one after the other or four at once, report
// alike and in list order; every session that opened is closed.
TEST_F(RunDrivers, GlobalRunReportsEveryTurnAlikeInParallel) {
  const char* names[] = {"AOK", "BRF", "CNF", "DMS", "EDI"};
  for (const char* name : names) write(std::string(name) + ".P00", profile(name));
  std::filesystem::remove("DMS.P00");  // no profile
  write("Tallisan.Prf", "# Gsng: listed 2026 AOK.P00#BRF.P00#CNF.P00#DMS.P00#EDI.P00#\n");
  systems["AOK"];
  systems["BRF"].accepts = false;
  systems["BRF"].logon_failure = {LogonFailureKind::kRefused, "wrong"};
  systems["CNF"].dictionary.dbsys = "          ";
  systems["EDI"].dictionary_failure = "Error 1012: Exception.: NOT_FOUND";
  std::string outputs[2];
  for (unsigned parallel : {1u, 4u}) {
    SCOPED_TRACE(parallel);
    for (const char* name : names) std::filesystem::remove(std::string(name) + ".P00.refused");
    RunState run = state({"PRD", "ITEM=Plant #"}, parallel);
    int exit_code = -1;
    outputs[parallel == 4] = output_of([&] { return run_global_listing(run); }, exit_code);
    EXPECT_EQ(exit_code, 0);
    const std::string& out = outputs[parallel == 4];
    // The last failed dictionary check's message stands before the summary.
    EXPECT_NE(out.find("\nError 1012: Exception.: NOT_FOUND\n<Text>(***) Plant: "
                       "NoSystems=5, Processed=1, Failed=3</Text>"),
              std::string::npos)
        << out;
    std::size_t at = 0;
    for (const char* line : {"AOK.P00, prd, AOK, 00, 100 State=Processed",
                             "BRF.P00, prd, BRF, 00, 100 State=Rfc Failure",
                             "CNF.P00, prd, CNF, 00, 100 State=Not Found",
                             "EDI.P00, prd, EDI, 00, 100 State=Rfc Failure"}) {
      at = out.find(line, at);
      EXPECT_NE(at, std::string::npos) << line << "\n" << out;
    }
    const std::vector<std::string> events = fake->events();
    auto count = [&](const std::string& prefix) {
      return std::count_if(events.begin(), events.end(),
                           [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("log_on "), 4);
    EXPECT_EQ(count("close "), 3);  // AOK, CNF, EDI
    EXPECT_TRUE(exists("BRF.P00.refused"));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

// A turn whose system information fails ends the run: the systems after it
// are not reported, in parallel as one after the other.
TEST_F(RunDrivers, GlobalRunEndsAtAFailedSystemInformation) {
  for (const char* name : {"AOK", "BSI", "COK"}) write(std::string(name) + ".P00", profile(name));
  write("Tallisan.Prf", "# Gsng: listed 2026 AOK.P00#BSI.P00#COK.P00#\n");
  systems["AOK"];
  systems["BSI"].system_information_failure = "Error 1014: RFC-Failure raised !";
  systems["COK"];
  for (unsigned parallel : {1u, 4u}) {
    SCOPED_TRACE(parallel);
    RunState run = state({"PRD", "ITEM=Plant"}, parallel);
    int exit_code = -1;
    const std::string out = output_of([&] { return run_global_listing(run); }, exit_code);
    EXPECT_EQ(exit_code, 2);
    EXPECT_EQ(out,
              "\n<Prtg>\n\n<Error>1</Error>\n<Text>Error 1014: RFC-Failure raised ! - the fake's "
              "hint</Text>\n</Prtg>\n");
  }
}

// --check asks the library's review and the refusal memory as the run does,
// and never logs on.
TEST_F(RunDrivers, CheckSaysWhatTheRunWouldDo) {
  struct Case {
    const char* what;
    std::function<void(FakeSystem&)> arrange;
    bool refused_before;
    int exit_code;
    std::string result;
  } cases[] = {
      {"a logon", [](FakeSystem&) {}, false, 0, "a run would log on now"},
      {"the review stops the plan", [](FakeSystem& s) { s.review_stop = "Error 1062: stop"; },
       false, 2, "a run would stop before its logon: Error 1062: stop"},
      {"the review refuses the plan", [](FakeSystem& s) { s.review_refusal = "no R/2 here"; },
       false, 2,
       "a run would stop before its logon: Error 1011: RFC-Open for PRD failed ! - no R/2 here"},
      {"a refusal, before the review's stop",
       [](FakeSystem& s) { s.review_stop = "Error 1062: stop"; }, true, 2,
       "a run would stop before its logon: Error 1080: Logon to PRD refused at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("PRD.P00", profile("PRD"));
    std::filesystem::remove("PRD.P00.refused");
    if (c.refused_before) {
      systems.clear();
      systems["PRD"].accepts = false;
      systems["PRD"].logon_failure = {LogonFailureKind::kRefused, "wrong"};
      RunState refused = state({"PRD"});
      int ignored = 0;
      output_of([&] { return run_single_profile(refused); }, ignored);
    }
    systems.clear();
    c.arrange(systems["PRD"]);
    RunState run = state({"PRD"});
    CheckReport report;
    int exit_code = -1;
    const std::string out = output_of([&] { return check_profile(report, run); }, exit_code);
    EXPECT_EQ(exit_code, c.exit_code);
    EXPECT_NE(out.find("Result              : " + c.result), std::string::npos) << out;
    EXPECT_FALSE(fake->logged_on());
  }
}

}  // namespace
}  // namespace kestrovan
