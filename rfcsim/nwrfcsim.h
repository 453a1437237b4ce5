// Test hooks of the NetWeaver front of the built-in library.
#pragma once

#include <cstddef>
#include <string>

namespace rfcsim::nw {

// Forgets the landscape, connections, function handles, the interface cache
// and the counts, as if the process had just started.
void reset_library();

// Connections open now, function handles not destroyed, round trips made.
std::size_t open_connection_count();
std::size_t open_function_count();
unsigned long round_trip_count();

// The ledger line the end of the process appends to $RFCSIM_LEDGER:
// "connections=N functions=M round_trips=R".
std::string ledger_line();

}  // namespace rfcsim::nw
