/*
 * Builds the global listing's request from the run's profile location and command-line options.
 */
#include "run/run_state.h"

namespace kestrovan {

ListingRequest listing_request(const RunState& state) {
  const RunOptions& options = state.startup.options;
  // Braced values fill ListingRequest by position, so their order must follow its members.
  return {state.location.run_kind,
          state.location.profile_directory,
          state.location.profile_name,
          options.item,
          state.startup.second_argument,
          options.given,
          options.sensor_name};
}

}  // namespace kestrovan
