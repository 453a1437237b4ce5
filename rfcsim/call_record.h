// A record of the API calls the library receives, for tests that pin the
// sequence a caller makes: when the environment variable RFCSIM_CALLS names a
// file, every API function appends one line to it as it is entered, its name
// and the arguments that tell what was asked (never a password):
//
//   RfcOpen mode=R3 host=sapbin01 sysnr=0 client=100 user=MONITOR lang=D
//   RfcCall 1 DB02_DB4_GET_INFO parameters= tables=ADDTL_INDEX/40,...
//   ItCreate ADDTL_TABLES 40
//
// The variable is read once; without it a call costs one test of a flag.
// Lines are written whole and flushed at once, so that a process ended by
// the error handler or a time limit leaves every line it made. Safe for
// concurrent use.
#pragma once

#include <string>

namespace rfcsim {

inline constexpr const char* kCallRecordVariable = "RFCSIM_CALLS";

// Whether the calls are recorded in this process.
bool calls_recorded();

// Appends `line` and a line end to the record, when there is one.
void record_call(const std::string& line);

// For tests: records from now on into `path` (empty: no more), whatever the
// environment says.
void record_calls_to(const std::string& path);

}  // namespace rfcsim
