// What a simulated system answers to its two function modules, for every
// front of the library: the values of the one record each returns (field
// name -> text, as the system holds it), its defaults overridden by the
// system's `rfcsi.` and `db02.` lines.
#pragma once

#include <map>
#include <string>

#include "landscape.h"

namespace rfcsim {

inline constexpr const char* kSystemInfo = "RFC_SYSTEM_INFO";
inline constexpr const char* kDictionaryInfo = "DB02_DB4_GET_INFO";

// The values of RFC_SYSTEM_INFO's RFCSI record (`function` kSystemInfo) or
// of DB02_DB4_GET_INFO's summary record (any other).
std::map<std::string, std::string> record_values(const SimSystem& system,
                                                 const std::string& function);

// The rows the system gives a table of DB02_DB4_GET_INFO (0 without a line).
unsigned long table_rows(const SimSystem& system, const std::string& table);

}  // namespace rfcsim
