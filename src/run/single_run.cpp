#include "run/single_run.h"

#include "common/version.h"
#include "output/dictionary_document.h"
#include "platform/platform.h"
#include "profiles/profile_reader.h"
#include "rfc/diagnostics.h"
#include "rfc/refused_logon.h"
#include "run/progress.h"
#include "run/system_check.h"
#include "run/time_limit.h"

namespace kestrovan {

int run_single_profile(RunState& state) {
  const Startup& startup = state.startup;
  const RunOptions& options = startup.options;
  const std::string& name = state.location.profile_name;

  Failure fault;
  switch (read_system_profile(state.location.path(), name, kSingleRunLineLimit, state.parameters,
                              fault)) {
    case ProfileRead::kMissing:
      return end_with_error(state, profile_missing_message(name));
    case ProfileRead::kUnreadable:
    case ProfileRead::kIncomplete:
      return end_with_error(state, *fault);
    case ProfileRead::kValid:
      break;
  }
  name_time_limit_subject(state.parameters.destination);
  // Credentials SAP refused before are not tried again: repeated failed
  // logons would lock the user.
  RefusalGuard refusals(!state.retry_refused_logon, state.location.path(), state.parameters,
                        options);
  if (Failure stop = refusals.stop_before_logon()) return end_with_error(state, *stop);

  // No connection yet: the trace numbers the step 0.
  trace_event(options, 0, "program started", startup.program_path);
  state.library->install_error_handler(&options);
  state.document.text.clear();

  if (startup.options.progress) {
    print(startup.start_line + "\n");
    std::string now = platform::local_time_text();
    print(system_line(now, name, state.parameters) + " State=Processing\n");
    // Standard output takes nothing: no logon for a result nobody can read.
    if (!print("* " + now + " " + std::string(kProgramName) + " - " +
               single_run_parameter_text(options.given) + " State=Executing\n")) {
      return kExitReportedFailure;
    }
  }

  Announce announce;
  if (options.progress) announce = [](const std::string& text) { print(text); };
  SystemCheck check =
      check_system(*state.library, state.parameters, options, announce, name, refusals);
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
  if (startup.options.progress) print(end_line(platform::local_time_text()) + "\n");
  return kExitDone;
}

}  // namespace kestrovan
