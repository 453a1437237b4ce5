#include "run/global_run.h"

#include <optional>
#include <vector>

#include "common/text.h"
#include "output/summary_document.h"
#include "platform/platform.h"
#include "profiles/global_listing.h"
#include "profiles/profile_reader.h"
#include "rfc/diagnostics.h"
#include "rfc/refusal_memory.h"
#include "run/parallel_turns.h"
#include "run/progress.h"
#include "run/run_ending.h"
#include "run/system_check.h"
#include "run/time_limit.h"

namespace kestrovan {

namespace {

enum class Outcome { kNoProfile, kRfcFailure, kNotFound, kProcessed };

// What one system's turn found out, to be reported in list order.
struct TurnResult {
  Outcome outcome = Outcome::kNoProfile;
  std::string announcements;  // progress text printed during the turn
  std::string state_line;     // the system's progress line, without its state
  std::string failure;        // the message the document keeps, if any
  // Why the system failed: the number of the error a single run would have
  // given ("1011"), or its state text.
  std::string reason;
  bool missing_objects = false;  // processed, with a count above 0
  Failure ends_run;              // a failure that ends the whole run
};

// The error number of a message ("1011" of an Error 1011); `otherwise` for
// a message without one.
std::string error_number(const std::string& message, const char* otherwise) {
  constexpr std::string_view kPrefix = "Error ";
  std::size_t end = kPrefix.size();
  if (message.compare(0, kPrefix.size(), kPrefix) != 0) return otherwise;
  while (end < message.size() && message[end] >= '0' && message[end] <= '9') ++end;
  return end == kPrefix.size() ? otherwise : message.substr(kPrefix.size(), end - kPrefix.size());
}

// What every turn of a run shares; the library guards what its sessions
// share.
struct TurnContext {
  const RunOptions& options;
  const std::string& profile_directory;
  RfcLibrary& library;
  bool retry_refused_logon;
  WaitBudget& waits;
  const PrtgCredentials& credentials;  // the same for every system
};

// What one system's check found out.
void take_check(TurnResult& result, const SystemCheck& check) {
  result.reason = error_number(check.message, "Rfc Failure");
  switch (check.stop) {
    case CheckStop::kNone: {
      const DictionaryInfo& found = check.dictionary;
      result.outcome =
          trim_trailing_blanks(found.dbsys).empty() ? Outcome::kNotFound : Outcome::kProcessed;
      result.reason = "Not Found";
      result.missing_objects =
          found.tables_missing > 0 || found.indexes_missing > 0 || found.views_missing > 0;
      break;
    }
    case CheckStop::kBeforeLogon:  // not logged on: the document says why
    case CheckStop::kDictionary:
      result.failure = check.message;
      break;
    case CheckStop::kLogon:
      // A refusal that could not be recorded: the document says so.
      if (check.refusal_unrecorded) result.failure = check.message_with_hint();
      break;
    case CheckStop::kSystemInformation:
      result.ends_run = check.message_with_hint();
      break;
    case CheckStop::kDatabase:
      result.ends_run = check.message;
      break;
  }
}

// One system's turn: its profile, logon, both calls and the close, all on the
// calling thread. Every system starts from nothing: no field of another
// system's profile takes part in its logon.
TurnResult take_turn(const TurnContext& context, const std::string& name) {
  const RunOptions& options = context.options;
  TurnResult result;
  if (name.empty()) return result;
  const std::string path = context.profile_directory + name;
  SystemProfile profile =
      read_system_profile(path, name, kGlobalRunLineLimit, context.credentials.from_profile());
  if (profile.state == SystemProfile::State::kMissing) return result;
  // A fault of the profile only counts: the system fails without a logon.
  if (options.progress)
    result.state_line = system_line(platform::local_time_text(), name, profile.parameters);
  result.outcome = Outcome::kRfcFailure;
  context.library.install_error_handler(nullptr);
  // An invalid profile is not logged on: a logon with incomplete data could
  // only fail, and failed logons lock SAP users.
  if (profile.state != SystemProfile::State::kValid) {
    result.reason = error_number(profile.message, "Rfc Failure");
    return result;
  }
  const LogonPlan plan = plan_logon(profile.parameters, options, name, context.credentials);
  // Nor are credentials that SAP refused before.
  RefusalGuard refusals(!context.retry_refused_logon, path, plan, context.waits);
  if (Failure stop = refusals.stop_before_logon()) {
    // Not logged on: the system fails, and the document says why.
    result.failure = *stop;
    result.reason = error_number(*stop, "Rfc Failure");
    return result;
  }
  Announce announce;
  if (options.progress) announce = [&](const std::string& text) { result.announcements += text; };
  take_check(result,
             check_system(context.library, plan, options, announce, refusals, context.waits));
  return result;
}

// Reports the turn of the system `name` as the run's document and progress
// lines show it, and counts it. Returns an exit code when the turn ends the
// run.
std::optional<int> report_turn(RunState& state, const std::string& name, const TurnResult& result,
                               ListingSummary& counters) {
  ++counters.systems;
  if (result.outcome == Outcome::kNoProfile) {
    ++counters.profiles_missing;
    counters.missing_profiles.push_back(name);
    return std::nullopt;
  }
  print(result.announcements);
  if (result.ends_run) return end_with_error(state, *result.ends_run);
  // The message of the last failed check of a system with a profile: in
  // front of the summary, or with PRTG's channel extras inside its text.
  if (has_prtg_extras(state.document)) {
    if (!result.failure.empty()) counters.last_failure = name + ": " + result.failure;
  } else {
    state.document.text.clear();
    append_text(state.document, result.failure);
  }
  const char* outcome = result.outcome == Outcome::kProcessed  ? "Processed"
                        : result.outcome == Outcome::kNotFound ? "Not Found"
                                                               : "Rfc Failure";
  if (result.outcome == Outcome::kProcessed) {
    ++counters.processed;
    if (result.missing_objects) counters.with_missing_objects.push_back(name);
  } else {
    ++counters.failed;
    counters.failed_systems.push_back({name, result.reason});
  }
  if (state.startup.options.progress) print("\n" + result.state_line + " State=" + outcome + "\n");
  return std::nullopt;
}

// Every turn in list order; the exit code when one ends the run.
std::optional<int> take_turns(RunState& state, const TurnContext& context,
                              const std::vector<std::string>& names, ListingSummary& counters) {
  auto workers = static_cast<unsigned>(std::min<std::size_t>(state.parallel, names.size()));
  if (workers <= 1) {
    for (const std::string& name : names) {
      name_time_limit_subject(name);
      if (auto exit_code = report_turn(state, name, take_turn(context, name), counters)) {
        return exit_code;
      }
    }
    return std::nullopt;
  }
  auto* turns = new ParallelTurns<TurnResult>(
      names.size(), workers, [&](std::size_t index) { return take_turn(context, names[index]); });
  // Destroyed once every worker is joined; a worker that waits in a late
  // fatal error keeps it for the rest of the process.
  auto stop = [turns] {
    if (turns->stop()) delete turns;
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    name_time_limit_subject(names[i]);
    std::optional<int> exit_code;
    try {
      exit_code = report_turn(state, names[i], turns->result(i), counters);
    } catch (...) {
      // The run ends with the failure: no turn may still be running then.
      stop();
      throw;
    }
    if (exit_code) {
      stop();
      return exit_code;
    }
    turns->reported(i);
  }
  stop();
  return std::nullopt;
}

}  // namespace

int run_global_listing(RunState& state) {
  Startup& startup = state.startup;
  GlobalListing listing;
  if (Failure error = read_global_listing(listing_request(state), listing))
    return end_with_error(state, *error);
  // The listing's sensor entry gives the options of the rest of the run;
  // progress lines stay as the command line asked.
  bool progress = startup.options.progress;
  startup.options = parse_run_options(listing.parameter_text);
  startup.options.progress = progress;
  open_trace_streams(startup.options);

  if (progress) {
    print(startup.start_line + "\n");
    print("* " + startup.start_time + " " + global_run_parameter_text(listing.parameter_text) +
          " State=Executing\n");
  }
  begin_document(state.document);
  // No logon for a document that cannot be written.
  if (!print_document_opening(state.document.text + "\n", state.document.host)) {
    return kExitReportedFailure;
  }
  state.document.text.clear();

  std::vector<std::string> names;
  while (has_more_profiles(listing)) names.push_back(take_profile_name(listing));
  ListingSummary counters;
  counters.item = listing.item;
  TurnContext context{startup.options, state.location.profile_directory,
                      *state.library,  state.retry_refused_logon,
                      *state.waits,    state.credentials};
  if (auto exit_code = take_turns(state, context, names, counters)) return *exit_code;

  write_summary_document(state.document, startup.options, counters);
  if (!print_final(state.document.text + "\n")) return kExitReportedFailure;
  if (progress) print(end_line(platform::local_time_text()) + "\n");
  return kExitDone;
}

}  // namespace kestrovan
