#include "run/run_state.h"

#include "platform/standard_output.h"

namespace kestrovan {

bool print(const std::string& text) { return platform::write_stdout(text); }

bool print_final(const std::string& text) {
  platform::claim_stdout_for_run();
  return platform::write_stdout(text);
}

int end_with_error(RunState& state, const std::string& message) {
  error_document(state.document, message);
  print_final(state.document.text);
  return kExitReportedFailure;
}

ListingRequest listing_request(const RunState& state) {
  const RunOptions& options = state.startup.options;
  return {state.location.run_kind,
          state.location.profile_directory,
          state.location.profile_name,
          options.item,
          state.startup.second_argument,
          options.given,
          options.sensor_name};
}

}  // namespace kestrovan
