#include "run/sensor.h"

#include <chrono>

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

int run_sensor(const std::vector<std::string>& arguments) {
  const auto started = std::chrono::steady_clock::now();
  // Before anything may load a library: none from the working directory.
  platform::keep_working_directory_out_of_library_search();
  if (arguments.size() == 2 && is_help_request(arguments[1])) {
    return print(usage_text()) ? kExitDone : kExitReportedFailure;
  }
  if (arguments.size() == 2 && arguments[1] == "--version") {
    return print(version_text()) ? kExitDone : kExitReportedFailure;
  }
  if (arguments.size() == 2 && arguments[1] == "--check") {
    print(check_usage_text());
    return kExitReportedFailure;
  }
  if (arguments.size() >= 3 && arguments[1] == "--check") {
    std::vector<std::string> run_arguments(arguments);
    run_arguments.erase(run_arguments.begin() + 1);
    return run_check(run_arguments);
  }
  RunState state;
  Startup& startup = state.startup;
  if (auto error = start_up(arguments, platform::local_time_text(), startup)) {
    return end_with_error(state, *error);
  }
  open_trace_streams(startup.options);
  Settings settings;
  if (auto error = read_settings(settings)) return end_with_error(state, *error);
  state.document.host = settings.host;
  set_ending_host(settings.host);
  state.document.prtg_extras = settings.prtg_channel_extras;
  // PRTG reads nothing but XML: a fatal RFC error's report goes into its
  // error document. The other hosts read the report's plain lines.
  if (is_prtg_host(settings.host)) platform::set_abort_form(fatal_report_document);
  state.parallel = settings.parallel;
  state.retry_refused_logon = settings.retry_refused_logon;
  if (settings.timeout_seconds > 0) {
    start_time_limit(settings.timeout_seconds, started, startup.profile_argument);
  }
  // The library is bound before anything else may log on; one that cannot
  // be used ends the run before any logon and leaves Dev_Rfc.Trc alone.
  if (!settings.rfc_library.empty()) {
    RfcLibraryIdentity identity;
    if (auto error = load_rfc_library(settings.rfc_library, true, identity)) {
      return end_with_error(state, *error);
    }
  }
  state.library = bound_rfc_library();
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
