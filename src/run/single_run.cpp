#include "run/single_run.h"

#include "common/version.h"
#include "output/dictionary_document.h"
#include "platform/platform.h"
#include "profiles/profile_reader.h"
#include "rfc/diagnostics.h"
#include "rfc/refusal_memory.h"
#include "run/progress.h"
#include "run/system_check.h"
#include "run/time_limit.h"

namespace kestrovan {

namespace {

// The progress lines before the logon; false when standard output takes
// nothing, so that no logon is made for a result nobody can read.
bool print_run_start(const RunState& state) {
  const Startup& startup = state.startup;
  print(startup.start_line + "\n");
  std::string now = platform::local_time_text();
  print(system_line(now, state.location.profile_name, state.parameters) + " State=Processing\n");
  return print("* " + now + " " + std::string(kProgramName) + " - " +
               single_run_parameter_text(startup.options.given) + " State=Executing\n");
}

// Ends the run with the document of the checked dictionary, or with the
// message of the step that stopped the check.
int finish(RunState& state, const SystemCheck& check) {
  const RunOptions& options = state.startup.options;
  switch (check.stop) {
    case CheckStop::kNone:
      break;
    case CheckStop::kBeforeLogon:
    case CheckStop::kDatabase:
      return end_with_error(state, check.message);
    case CheckStop::kLogon:
    case CheckStop::kSystemInformation:
    case CheckStop::kDictionary:
      return end_with_error(state, check.message_with_hint());
  }
  write_dictionary_document(state.document, options, state.parameters.destination,
                            check.dictionary);
  // The library's trace goes only with a document written whole.
  if (!print_final(state.document.text)) return kExitReportedFailure;
  state.library->discard_trace();
  if (options.progress) print(end_line(platform::local_time_text()) + "\n");
  return kExitDone;
}

}  // namespace

int run_single_profile(RunState& state) {
  const RunOptions& options = state.startup.options;
  const std::string& name = state.location.profile_name;
  SystemProfile profile = read_system_profile(state.location.path(), name, kSingleRunLineLimit,
                                              state.credentials.from_profile());
  if (profile.state != SystemProfile::State::kValid) return end_with_error(state, profile.message);
  state.parameters = std::move(profile.parameters);
  name_time_limit_subject(state.parameters.destination);
  const LogonPlan plan = plan_logon(state.parameters, options, name, state.credentials);
  // Credentials SAP refused before are not tried again: repeated failed
  // logons would lock the user.
  RefusalGuard refusals(!state.retry_refused_logon, state.location.path(), plan, *state.waits);
  if (Failure stop = refusals.stop_before_logon()) return end_with_error(state, *stop);

  // No connection yet: the trace numbers the step 0.
  trace_event(options, 0, "program started", state.startup.program_path);
  state.library->install_error_handler(&options);
  state.document.text.clear();
  if (options.progress && !print_run_start(state)) return kExitReportedFailure;

  Announce announce;
  if (options.progress) announce = [](const std::string& text) { print(text); };
  return finish(state,
                check_system(*state.library, plan, options, announce, refusals, *state.waits));
}

}  // namespace kestrovan
