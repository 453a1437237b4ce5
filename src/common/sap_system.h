// What belongs to the SAP system rather than to an RFC API: the two function
// modules the sensor calls, the records they answer with (each field's name,
// kind and length, in the order of the record) and which of the dictionary
// check's tables feeds which channel. Every RFC API's session reads the
// system through these names.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace kestrovan::sap {

inline constexpr std::string_view kSystemInfoFunction = "RFC_SYSTEM_INFO";
inline constexpr std::string_view kDictionaryFunction = "DB02_DB4_GET_INFO";

enum class FieldKind { kChar, kDate, kTime, kInt, kPacked };

struct Field {
  std::string_view name;
  FieldKind kind;
  unsigned length;  // bytes in the record
  unsigned decimals;
};

struct Record {
  std::string_view name;  // the structure's name in the dictionary
  const Field* fields;
  std::size_t count;
};

// RFCSI: what RFC_SYSTEM_INFO reports about the system (200 bytes).
inline constexpr Field kRfcsiFields[] = {
    {"RFCPROTO", FieldKind::kChar, 3, 0},   {"RFCCHARTYP", FieldKind::kChar, 4, 0},
    {"RFCINTTYP", FieldKind::kChar, 3, 0},  {"RFCFLOTYP", FieldKind::kChar, 3, 0},
    {"RFCDEST", FieldKind::kChar, 32, 0},   {"RFCHOST", FieldKind::kChar, 8, 0},
    {"RFCSYSID", FieldKind::kChar, 8, 0},   {"RFCDATABS", FieldKind::kChar, 8, 0},
    {"RFCDBHOST", FieldKind::kChar, 32, 0}, {"RFCDBSYS", FieldKind::kChar, 10, 0},
    {"RFCSAPRL", FieldKind::kChar, 4, 0},   {"RFCMACH", FieldKind::kChar, 5, 0},
    {"RFCOPSYS", FieldKind::kChar, 10, 0},  {"RFCTZONE", FieldKind::kChar, 6, 0},
    {"RFCDAYST", FieldKind::kChar, 1, 0},   {"RFCIPADDR", FieldKind::kChar, 15, 0},
    {"RFCKERNRL", FieldKind::kChar, 4, 0},  {"RFCSI_RESV", FieldKind::kChar, 44, 0},
};

// DB02INFDB4: the dictionary check's summary record (120 bytes).
inline constexpr Field kDb02InfDb4Fields[] = {
    {"DBSYS", FieldKind::kChar, 10, 0},      {"FS_A_DATE", FieldKind::kDate, 8, 0},
    {"FS_A_TIME", FieldKind::kTime, 6, 0},   {"SYSID", FieldKind::kChar, 8, 0},
    {"TAB_CNT", FieldKind::kInt, 4, 0},      {"CST_CNT", FieldKind::kInt, 4, 0},
    {"IDX_CNT", FieldKind::kInt, 4, 0},      {"TAB_SIZE", FieldKind::kPacked, 8, 0},
    {"CST_SIZE", FieldKind::kPacked, 8, 0},  {"IDX_SIZE", FieldKind::kPacked, 8, 0},
    {"TAB_MIS_DB", FieldKind::kInt, 4, 0},   {"CST_MIS_DB", FieldKind::kInt, 4, 0},
    {"IDX_MIS_DB", FieldKind::kInt, 4, 0},   {"VIE_MIS_DB", FieldKind::kInt, 4, 0},
    {"TAB_MIS_DD", FieldKind::kInt, 4, 0},   {"IDX_MIS_DD", FieldKind::kInt, 4, 0},
    {"CST_MIS_DD", FieldKind::kInt, 4, 0},   {"VIE_MIS_DD", FieldKind::kInt, 4, 0},
    {"SYS_ASP_P", FieldKind::kPacked, 8, 5}, {"SYS_ASP_S", FieldKind::kPacked, 6, 1},
    {"ASP_TOT_S", FieldKind::kPacked, 6, 1},
};

// MISSOBJ: one row of the dictionary check's object tables (40 bytes).
inline constexpr Field kMissObjFields[] = {{"NAME", FieldKind::kChar, 40, 0}};

inline constexpr Record kRfcsi = {"RFCSI", kRfcsiFields, std::size(kRfcsiFields)};
inline constexpr Record kDb02InfDb4 = {"DB02INFDB4", kDb02InfDb4Fields,
                                       std::size(kDb02InfDb4Fields)};
inline constexpr Record kMissObj = {"MISSOBJ", kMissObjFields, std::size(kMissObjFields)};

// The fields the sensor reads.
inline constexpr std::string_view kDatabaseSystemField = "RFCDBSYS";  // of RFCSI
inline constexpr std::string_view kHostField = "RFCHOST";             // of RFCSI
inline constexpr std::string_view kDbsysField = "DBSYS";              // of DB02INFDB4
inline constexpr std::string_view kDateField = "FS_A_DATE";
inline constexpr std::string_view kTimeField = "FS_A_TIME";
inline constexpr std::string_view kSysidField = "SYSID";

// RFC_SYSTEM_INFO's export parameters, in the order they are received.
inline constexpr std::string_view kCurrentResources = "CURRENT_RESOURCES";
inline constexpr std::string_view kDialogUserType = "DIALOG_USER_TYPE";
inline constexpr std::string_view kMaximalResources = "MAXIMAL_RESOURCES";
inline constexpr std::string_view kRecommendedDelay = "RECOMMENDED_DELAY";
inline constexpr std::string_view kRfcsiExport = "RFCSI_EXPORT";
inline constexpr std::string_view kLoginComplete = "RFC_LOGIN_COMPLETE";

// DB02_DB4_GET_INFO's export parameters.
inline constexpr std::string_view kApiReturnCode = "API_QWCRSSTS_RC";
inline constexpr std::string_view kDisplayedInfo = "DB02_DISPLAYED_INFO";

// DB02_DB4_GET_INFO's tables, each of MISSOBJ rows, in the order of creation,
// of the table list and of deletion.
inline constexpr std::string_view kDictionaryTables[] = {
    "ADDTL_INDEX", "ADDTL_TABLES", "ADDTL_VIEWS", "MISS_INDEX", "MISS_TABLES", "MISS_VIEWS"};
inline constexpr std::size_t kDictionaryTableCount = std::size(kDictionaryTables);
// Which table each channel counts: "DD-Tables missing", "DD-Indexes missing",
// "DD-Views missing".
inline constexpr std::size_t kTablesMissingTable = 1;   // ADDTL_TABLES
inline constexpr std::size_t kIndexesMissingTable = 0;  // ADDTL_INDEX
inline constexpr std::size_t kViewsMissingTable = 5;    // MISS_VIEWS

// The sum of the record's field lengths.
constexpr unsigned record_length(const Record& record) {
  unsigned length = 0;
  for (std::size_t i = 0; i < record.count; ++i) length += record.fields[i].length;
  return length;
}

static_assert(record_length(kRfcsi) == 200);
static_assert(record_length(kDb02InfDb4) == 120);
static_assert(record_length(kMissObj) == 40);
static_assert(kDictionaryTables[kTablesMissingTable] == "ADDTL_TABLES");
static_assert(kDictionaryTables[kIndexesMissingTable] == "ADDTL_INDEX");
static_assert(kDictionaryTables[kViewsMissingTable] == "MISS_VIEWS");

}  // namespace kestrovan::sap
