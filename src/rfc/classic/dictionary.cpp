/*
 * Runs the dictionary check's remote call and turns its answer into a DictionaryInfo. It creates
 * one internal table for each name in sap::kDictionaryTables, all with the MISSOBJ row length, and
 * installs the DB02INFDB4 and MISSOBJ structures through the run's shared TypeHandles. It then
 * passes the tables and a blank-filled record to call_and_receive. On success it copies four texts
 * from the record and the sizes of three tables into `info`. The tables are removed after the call
 * whatever its result.
 */
#include "rfc/classic/dictionary.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "rfc/classic/fatal_error.h"

namespace kestrovan {

namespace {

constexpr const std::string_view* kTables = sap::kDictionaryTables;
constexpr std::size_t kTableCount = sap::kDictionaryTableCount;

}  // namespace

Failure check_dictionary(RfcConnection& connection, const RunOptions& options, TypeHandles& types,
                         DictionaryInfo& info) {
  const unsigned row_length = structure_length(Structure::kMissObj);
  // One table for each dictionary name, in the same order as kTables, so an index from sap (such
  // as kTablesMissingTable) picks the matching table.
  RfcTable tables[kTableCount];
  for (std::size_t i = 0; i < kTableCount; ++i) {
    tables[i] = RfcTable::create(kTables[i].data(), row_length);
    // report_rfc_error never returns, so a table that cannot be created ends the process here.
    if (!tables[i].exists()) report_rfc_error("ItCreate " + std::string(kTables[i]));
  }
  // installed_type installs each structure at most once for these handles, so parallel sessions
  // that share `types` reuse the first installation.
  RFC_TYPEHANDLE record_type = installed_type(Structure::kDb02InfDb4, types);
  RFC_TYPEHANDLE row_type = installed_type(Structure::kMissObj, types);

  // The extra slot holds the entry with a null name that ends the list (see 203).
  RFC_TABLE table_list[kTableCount + 1];
  for (std::size_t i = 0; i < kTableCount; ++i) {
    // The library's entry takes a non-const name pointer, and the name's length is passed with it.
    table_list[i] = {const_cast<char*>(kTables[i].data()),
                     static_cast<unsigned>(kTables[i].size()),
                     row_type,
                     row_length,
                     tables[i].handle(),
                     RFC_ITMODE_BYREFERENCE,
                     0};
  }
  table_list[kTableCount] = {nullptr, 0, 0, 0, nullptr, RFC_ITMODE_BYREFERENCE, 0};
  // Prefilled with blanks to the record's full length, so any field the call leaves unfilled reads
  // as blanks.
  std::vector<char> record(structure_length(Structure::kDb02InfDb4), ' ');
  std::int32_t api_rc = 0;
  RFC_PARAMETER receive[] = {
      parameter_entry(sap::kApiReturnCode, TYPINT, 4, &api_rc),
      parameter_entry(sap::kDisplayedInfo, record_type, structure_length(Structure::kDb02InfDb4),
                      record.data()),
      end_of_parameters()};
  Failure failure =
      call_and_receive(connection, options, sap::kDictionaryFunction.data(), receive, table_list);
  // `info` is only written on success; after a failure it keeps whatever the caller had in it.
  if (!failure) {
    info.dbsys = field_text(record.data(), Structure::kDb02InfDb4, sap::kDbsysField);
    info.date = field_text(record.data(), Structure::kDb02InfDb4, sap::kDateField);
    info.time = field_text(record.data(), Structure::kDb02InfDb4, sap::kTimeField);
    info.sysid = field_text(record.data(), Structure::kDb02InfDb4, sap::kSysidField);
    info.tables_missing = tables[sap::kTablesMissingTable].lines();
    info.indexes_missing = tables[sap::kIndexesMissingTable].lines();
    info.views_missing = tables[sap::kViewsMissingTable].lines();
  }
  // Reached on success and failure alike, so the tables never outlive the call; a failed removal
  // ends the process.
  for (std::size_t i = 0; i < kTableCount; ++i) {
    if (!tables[i].remove()) report_rfc_error("ItDelete " + std::string(kTables[i]));
  }
  return failure;
}

}  // namespace kestrovan
