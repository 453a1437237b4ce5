/*
 * Gives the simulated system's answers: the fields of the record a function module returns, and a
 * table's row count. Record fields start from fixed defaults, which the system's own values for
 * that function then replace or extend.
 */
#include "answers.h"

namespace rfcsim {

std::map<std::string, std::string> record_values(const SimSystem& system,
                                                 const std::string& function) {
  std::map<std::string, std::string> values;
  if (function == kSystemInfo) {
    values = {{"RFCSYSID", system.name},
              {"RFCDBSYS", "DB4"},
              {"RFCHOST", system.ashost.substr(0, 8)},
              {"RFCCHARTYP", "1100"}};
    for (const auto& [field, value] : system.rfcsi) values[field] = value;
  } else {
    values = {{"DBSYS", "DB4"},
              {"SYSID", system.name},
              {"FS_A_DATE", "00000000"},
              {"FS_A_TIME", "000000"}};
    for (const auto& [field, value] : system.db02) values[field] = value;
  }
  return values;
}

// A table the system does not list has zero rows.
unsigned long table_rows(const SimSystem& system, const std::string& table) {
  auto rows = system.rows.find(table);
  return rows == system.rows.end() ? 0 : rows->second;
}

}  // namespace rfcsim
