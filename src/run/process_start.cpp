/*
 * Runs the process: fills any closed standard descriptors, then runs the sensor on the arguments
 * inside run_catching_failures.
 */
#include "run/process_start.h"

#include <string>
#include <vector>

#include "common/exit_codes.h"
#include "platform/platform.h"
#include "run/run_ending.h"
#include "run/sensor.h"

namespace kestrovan {

int run_process(int argc, char** argv) {
  // A failure here ends the process before the sensor starts or anything is printed.
  if (!platform::fill_standard_descriptors()) return kExitReportedFailure;
  // The program name stays first in the vector, where run_sensor expects it.
  return run_catching_failures(
      [argc, argv] { return run_sensor(std::vector<std::string>(argv, argv + argc)); });
}

}  // namespace kestrovan
