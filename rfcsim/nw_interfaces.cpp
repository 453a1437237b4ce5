/*
 * Constant tables describe two function modules, their parameters and the fields of their
 * structure and table rows. The lookups scan these tables linearly and compare names exactly, so
 * they are case-sensitive and return the first match or null. Every returned pointer points into
 * these static arrays and stays valid for the whole run. The count of structured parameters drives
 * how many round trips an unoptimised lookup is charged.
 */
#include "nw_interfaces.h"

#include <iterator>

namespace rfcsim::nw {

namespace {

// RFCSI's fields are all CHAR, each with the number of characters RfcGetChars must be given for
// it.
constexpr FieldDesc kRfcsiFields[] = {
    {"RFCPROTO", FieldKind::kChar, 3},   {"RFCCHARTYP", FieldKind::kChar, 4},
    {"RFCINTTYP", FieldKind::kChar, 3},  {"RFCFLOTYP", FieldKind::kChar, 3},
    {"RFCDEST", FieldKind::kChar, 32},   {"RFCHOST", FieldKind::kChar, 8},
    {"RFCSYSID", FieldKind::kChar, 8},   {"RFCDATABS", FieldKind::kChar, 8},
    {"RFCDBHOST", FieldKind::kChar, 32}, {"RFCDBSYS", FieldKind::kChar, 10},
    {"RFCSAPRL", FieldKind::kChar, 4},   {"RFCMACH", FieldKind::kChar, 5},
    {"RFCOPSYS", FieldKind::kChar, 10},  {"RFCTZONE", FieldKind::kChar, 6},
    {"RFCDAYST", FieldKind::kChar, 1},   {"RFCIPADDR", FieldKind::kChar, 15},
    {"RFCKERNRL", FieldKind::kChar, 4},  {"RFCSI_RESV", FieldKind::kChar, 44},
};

// INT and packed fields carry length 0, because field_text sizes them by their digits and never
// reads the length.
constexpr FieldDesc kDb02Fields[] = {
    {"DBSYS", FieldKind::kChar, 10},      {"FS_A_DATE", FieldKind::kDate, 8},
    {"FS_A_TIME", FieldKind::kTime, 6},   {"SYSID", FieldKind::kChar, 8},
    {"TAB_CNT", FieldKind::kInt, 0},      {"CST_CNT", FieldKind::kInt, 0},
    {"IDX_CNT", FieldKind::kInt, 0},      {"TAB_SIZE", FieldKind::kPacked, 0},
    {"CST_SIZE", FieldKind::kPacked, 0},  {"IDX_SIZE", FieldKind::kPacked, 0},
    {"TAB_MIS_DB", FieldKind::kInt, 0},   {"CST_MIS_DB", FieldKind::kInt, 0},
    {"IDX_MIS_DB", FieldKind::kInt, 0},   {"VIE_MIS_DB", FieldKind::kInt, 0},
    {"TAB_MIS_DD", FieldKind::kInt, 0},   {"IDX_MIS_DD", FieldKind::kInt, 0},
    {"CST_MIS_DD", FieldKind::kInt, 0},   {"VIE_MIS_DD", FieldKind::kInt, 0},
    {"SYS_ASP_P", FieldKind::kPacked, 0}, {"SYS_ASP_S", FieldKind::kPacked, 0},
    {"ASP_TOT_S", FieldKind::kPacked, 0},
};

// The single-field row shared by all six tables of the dictionary function.
constexpr FieldDesc kMissObjFields[] = {{"NAME", FieldKind::kChar, 40}};

constexpr RecordDesc kRfcsi = {"RFCSI", kRfcsiFields, std::size(kRfcsiFields)};
constexpr RecordDesc kDb02 = {"DB02INFDB4", kDb02Fields, std::size(kDb02Fields)};
constexpr RecordDesc kMissObj = {"MISSOBJ", kMissObjFields, std::size(kMissObjFields)};

// Stands in the `scalar` member of structure and table parameters; RfcGetChars reads `scalar` only
// of scalar parameters.
constexpr FieldDesc kNoField = {"", FieldKind::kChar, 0};

// One structured parameter, so an unoptimised first lookup counts 1 + 2 × 1 = 3 round trips. The
// scalars have empty field names; only their kind and length matter.
constexpr ParameterDesc kSystemInfoParameters[] = {
    {"CURRENT_RESOURCES", ParameterKind::kScalar, {"", FieldKind::kInt, 0}, nullptr},
    {"DIALOG_USER_TYPE", ParameterKind::kScalar, {"", FieldKind::kChar, 1}, nullptr},
    {"MAXIMAL_RESOURCES", ParameterKind::kScalar, {"", FieldKind::kInt, 0}, nullptr},
    {"RECOMMENDED_DELAY", ParameterKind::kScalar, {"", FieldKind::kInt, 0}, nullptr},
    {"RFCSI_EXPORT", ParameterKind::kStructure, kNoField, &kRfcsi},
    {"RFC_LOGIN_COMPLETE", ParameterKind::kScalar, {"", FieldKind::kChar, 1}, nullptr},
};

// One structure and six tables make seven structured parameters, so an unoptimised first lookup
// counts 1 + 2 × 7 = 15 round trips.
constexpr ParameterDesc kDictionaryParameters[] = {
    {"API_QWCRSSTS_RC", ParameterKind::kScalar, {"", FieldKind::kInt, 0}, nullptr},
    {"DB02_DISPLAYED_INFO", ParameterKind::kStructure, kNoField, &kDb02},
    {"ADDTL_INDEX", ParameterKind::kTable, kNoField, &kMissObj},
    {"ADDTL_TABLES", ParameterKind::kTable, kNoField, &kMissObj},
    {"ADDTL_VIEWS", ParameterKind::kTable, kNoField, &kMissObj},
    {"MISS_INDEX", ParameterKind::kTable, kNoField, &kMissObj},
    {"MISS_TABLES", ParameterKind::kTable, kNoField, &kMissObj},
    {"MISS_VIEWS", ParameterKind::kTable, kNoField, &kMissObj},
};

constexpr InterfaceDesc kInterfaces[] = {
    {"RFC_SYSTEM_INFO", kSystemInfoParameters, std::size(kSystemInfoParameters)},
    {"DB02_DB4_GET_INFO", kDictionaryParameters, std::size(kDictionaryParameters)},
};

}  // namespace

// An exact comparison, so "rfc_system_info" finds nothing; RfcGetFunctionDesc upper-cases the name
// before it asks.
const InterfaceDesc* find_interface(const std::string& function) {
  for (const InterfaceDesc& interface : kInterfaces) {
    if (function == interface.name) return &interface;
  }
  return nullptr;
}

// Counts structures and tables alike, skipping only scalars.
unsigned structured_parameters(const InterfaceDesc& interface) {
  unsigned count = 0;
  for (std::size_t i = 0; i < interface.count; ++i) {
    if (interface.parameters[i].kind != ParameterKind::kScalar) ++count;
  }
  return count;
}

// Returns the first parameter of that exact name, or null.
const ParameterDesc* find_parameter(const InterfaceDesc& interface, const std::string& name) {
  for (std::size_t i = 0; i < interface.count; ++i) {
    if (name == interface.parameters[i].name) return &interface.parameters[i];
  }
  return nullptr;
}

// Returns the first field of that exact name in the record, or null; RfcGetChars turns null into
// an invalid-parameter failure.
const FieldDesc* find_field(const RecordDesc& record, const std::string& name) {
  for (std::size_t i = 0; i < record.count; ++i) {
    if (name == record.fields[i].name) return &record.fields[i];
  }
  return nullptr;
}

}  // namespace rfcsim::nw
