#include "rfc/classic/descriptors.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "rfc/classic/api_calls.h"
#include "rfc/classic/fatal_error.h"

namespace kestrovan {

namespace {

unsigned classic_type(sap::FieldKind kind) {
  switch (kind) {
    case sap::FieldKind::kChar:
      return TYPC;
    case sap::FieldKind::kDate:
      return TYPDATE;
    case sap::FieldKind::kTime:
      return TYPTIME;
    case sap::FieldKind::kInt:
      return TYPINT;
    case sap::FieldKind::kPacked:
      return TYPP;
  }
  std::abort();
}

// One record's descriptor table, with the names the library is handed.
struct Table {
  std::string name;
  std::vector<std::string> field_names;
  std::vector<RFC_TYPE_ELEMENT> entries;

  explicit Table(const sap::Record& record) : name(record.name) {
    field_names.reserve(record.count);
    for (std::size_t i = 0; i < record.count; ++i) field_names.emplace_back(record.fields[i].name);
    for (std::size_t i = 0; i < record.count; ++i) {
      const sap::Field& field = record.fields[i];
      entries.push_back(
          {field_names[i].data(), classic_type(field.kind), field.length, field.decimals, 0});
    }
  }
};

Table& table(Structure structure) {
  // Built once, on first use from any thread, and never destroyed: a turn of
  // a parallel run may still install a structure while a fatal error in
  // another turn ends the process.
  static Table* const rfcsi = new Table(sap::kRfcsi);
  static Table* const db02infdb4 = new Table(sap::kDb02InfDb4);
  static Table* const missobj = new Table(sap::kMissObj);
  switch (structure) {
    case Structure::kRfcsi:
      return *rfcsi;
    case Structure::kDb02InfDb4:
      return *db02infdb4;
    case Structure::kMissObj:
      return *missobj;
  }
  std::abort();
}

}  // namespace

const sap::Record& record_of(Structure structure) {
  switch (structure) {
    case Structure::kRfcsi:
      return sap::kRfcsi;
    case Structure::kDb02InfDb4:
      return sap::kDb02InfDb4;
    case Structure::kMissObj:
      return sap::kMissObj;
  }
  std::abort();
}

Descriptor descriptor(Structure structure) {
  Table& t = table(structure);
  return {t.name.c_str(), t.entries.data(), static_cast<unsigned>(t.entries.size())};
}

unsigned structure_length(Structure structure) { return sap::record_length(record_of(structure)); }

FieldPlace field_place(Structure structure, std::string_view field) {
  const sap::Record& record = record_of(structure);
  unsigned offset = 0;
  for (std::size_t i = 0; i < record.count; ++i) {
    if (field == record.fields[i].name) return {offset, record.fields[i].length};
    offset += record.fields[i].length;
  }
  std::abort();  // a field name of this program's own, never outside input
}

RFC_TYPEHANDLE installed_type(Structure structure, TypeHandles& handles) {
  {
    std::lock_guard<std::mutex> lock(handles.guard);
    RFC_TYPEHANDLE& handle = structure == Structure::kRfcsi        ? handles.rfcsi
                             : structure == Structure::kDb02InfDb4 ? handles.db02infdb4
                                                                   : handles.missobj;
    if (handle != 0) return handle;
    Descriptor d = descriptor(structure);
    if (install_structure(d.name, d.entries, d.count, handle)) return handle;
  }
  // Reported without the lock: the report may wait for other turns.
  report_rfc_error("RfcInstallStructure");
}

}  // namespace kestrovan
