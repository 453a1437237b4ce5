/*
 * Calls the system-information function once and, only when the call succeeds, copies the database
 * system and host fields of its RFCSI export record into `information`.
 */
#include "rfc/classic/system_info.h"

#include <cstdint>
#include <vector>

namespace kestrovan {

Failure read_system_information(RfcConnection& connection, const RunOptions& options,
                                TypeHandles& types, SystemInformation& information) {
  RFC_TYPEHANDLE rfcsi_type = installed_type(Structure::kRfcsi, types);
  // The call gets a table list holding only this entry, with a null name and zero lengths, and no
  // real table.
  RFC_TABLE no_tables[] = {{nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0}};
  // The record buffer is sized by the structure's length and filled with blanks, so a field the
  // call does not write reads as blanks rather than stray bytes.
  std::vector<char> record(structure_length(Structure::kRfcsi), ' ');
  std::int32_t current_resources = 0, maximal_resources = 0, recommended_delay = 0;
  char dialog_user_type = ' ', login_complete = ' ';
  RFC_PARAMETER receive[] = {parameter_entry(sap::kCurrentResources, TYPINT, 4, &current_resources),
                             parameter_entry(sap::kDialogUserType, TYPC, 1, &dialog_user_type),
                             parameter_entry(sap::kMaximalResources, TYPINT, 4, &maximal_resources),
                             parameter_entry(sap::kRecommendedDelay, TYPINT, 4, &recommended_delay),
                             parameter_entry(sap::kRfcsiExport, rfcsi_type,
                                             structure_length(Structure::kRfcsi), record.data()),
                             parameter_entry(sap::kLoginComplete, TYPC, 1, &login_complete),
                             end_of_parameters()};
  // On failure `information` is left as it was and the call's failure is handed back unchanged.
  if (Failure failure = call_and_receive(connection, options, sap::kSystemInfoFunction.data(),
                                         receive, no_tables)) {
    return failure;
  }
  information.database_system =
      field_text(record.data(), Structure::kRfcsi, sap::kDatabaseSystemField);
  information.host = field_text(record.data(), Structure::kRfcsi, sap::kHostField);
  return std::nullopt;
}

}  // namespace kestrovan
