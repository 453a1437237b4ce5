// The ledger of what a process left open: when the environment variable
// RFCSIM_LEDGER names a file, the end of the process appends one line to it
// that a front of the library makes (open connections, tables or function
// handles, round trips), so that a test can tell that the sensor closed and
// deleted everything.
#pragma once

#include <string>

namespace rfcsim {

inline constexpr const char* kLedgerVariable = "RFCSIM_LEDGER";

// Registers `line` (called at exit; it takes the front's lock itself) when
// the variable is set. A front registers once; both fronts may in one
// process (the unit tests link them together).
void keep_ledger(std::string (*line)());

}  // namespace rfcsim
