#include "run/sensor.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "common/version.h"
#include "output/fatal_report.h"
#include "platform/output_claims.h"
#include "platform/platform.h"
#include "platform/shared_library.h"
#include "profiles/location.h"
#include "profiles/settings.h"
#include "rfc/diagnostics.h"
#include "rfc/sap_session.h"
#include "run/check_run.h"
#include "run/global_run.h"
#include "run/run_state.h"
#include "run/single_run.h"
#include "run/time_limit.h"
#include "run/usage.h"

namespace kestrovan {

namespace {

constexpr std::string_view kCheckArgument = "--check";

// "--check" anywhere among the arguments asks for the check, never a run.
bool asks_for_check(const std::vector<std::string>& arguments) {
  return std::find(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(),
                   kCheckArgument) != arguments.end();
}

// Help, version and the check: the answers that are no run. The exit code,
// or nothing when the arguments ask for a run.
std::optional<int> answer_without_run(const std::vector<std::string>& arguments) {
  if (arguments.size() == 2 && is_help_request(arguments[1])) {
    return print(usage_text()) ? kExitDone : kExitReportedFailure;
  }
  if (arguments.size() == 2 && arguments[1] == "--version") {
    return print(version_text()) ? kExitDone : kExitReportedFailure;
  }
  if (!asks_for_check(arguments)) return std::nullopt;
  std::vector<std::string> run_arguments;
  for (const std::string& argument : arguments)
    if (argument != kCheckArgument) run_arguments.push_back(argument);
  if (run_arguments.size() < 2) {
    print(check_usage_text());
    return kExitReportedFailure;
  }
  return run_check(run_arguments);
}

// Takes the settings into the run: the host kind and its forms, the time
// limit (counted from `started`), and the library, bound before anything
// may log on. Fails with the message that ends the run.
Failure apply_settings(const Settings& settings, std::chrono::steady_clock::time_point started,
                       RunState& state) {
  state.document.host = settings.host;
  set_ending_host(settings.host);
  state.document.prtg_extras = settings.prtg_channel_extras;
  // PRTG reads nothing but XML: a fatal RFC error's report goes into its
  // error document. The other hosts read the report's plain lines.
  if (is_prtg_host(settings.host)) platform::set_abort_form(fatal_report_document);
  state.parallel = settings.parallel;
  state.retry_refused_logon = settings.retry_refused_logon;
  if (settings.timeout_seconds > 0) {
    start_time_limit(settings.timeout_seconds, started, state.startup.profile_argument);
    state.waits->end_waits_by(started + std::chrono::seconds(settings.timeout_seconds));
  }
  // A library that cannot be used ends the run before any logon and leaves
  // Dev_Rfc.Trc alone.
  const LibraryChoice choice = choose_rfc_library(settings.rfc_library);
  if (!choice.library.empty()) {
    RfcLibraryIdentity identity;
    if (Failure error = load_rfc_library(choice.library, true, identity)) return error;
  }
  state.library = bound_rfc_library();
  return std::nullopt;
}

}  // namespace

int run_sensor(const std::vector<std::string>& arguments) {
  const auto started = std::chrono::steady_clock::now();
  // Before anything may load a library: none from the working directory.
  platform::keep_working_directory_out_of_library_search();
  if (std::optional<int> answered = answer_without_run(arguments)) return *answered;
  RunState state;
  Startup& startup = state.startup;
  if (auto error = start_up(arguments, platform::local_time_text(), startup)) {
    return end_with_error(state, *error);
  }
  open_trace_streams(startup.options);
  Settings settings;
  if (auto error = read_settings(settings)) return end_with_error(state, *error);
  // Before any thread starts or library loads: the variables are taken from
  // the environment once, and no library sees them there.
  state.credentials = take_prtg_credentials(settings.credentials);
  if (Failure error = apply_settings(settings, started, state))
    return end_with_error(state, *error);
  if (auto error = locate_profile(startup.profile_argument, startup.options,
                                  startup.options.item_mode, state.document.host, real_file_probe(),
                                  state.location, platform::kDirSeparator)) {
    return end_with_error(state, *error);
  }
  name_time_limit_subject(state.location.profile_name);
  if (is_global_run(state.location.run_kind)) return run_global_listing(state);
  return run_single_profile(state);
}

}  // namespace kestrovan
