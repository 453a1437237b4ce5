// The functions of a NetWeaver RFC library the sensor calls, listed once
// (KESTROVAN_NETWEAVER_FUNCTIONS) and used for the table of pointers every
// NetWeaver call goes through and for the loader that fills it from the
// loaded library. Nothing else of the library is asked for: SAP GUI leaves
// old copies around, which may lack what a newer release adds.
//
// Each entry: X(member, function, argument bytes on a 32-bit stack), the
// number of its decorated __stdcall name.
#pragma once

#include <string>

#include "common/failure.h"
#include "nwrfc_api.h"

#define KESTROVAN_NETWEAVER_FUNCTIONS(X)       \
  X(open_connection, RfcOpenConnection, 12)    \
  X(close_connection, RfcCloseConnection, 8)   \
  X(get_function_desc, RfcGetFunctionDesc, 12) \
  X(create_function, RfcCreateFunction, 8)     \
  X(destroy_function, RfcDestroyFunction, 8)   \
  X(invoke, RfcInvoke, 12)                     \
  X(get_structure, RfcGetStructure, 16)        \
  X(get_table, RfcGetTable, 16)                \
  X(get_row_count, RfcGetRowCount, 12)         \
  X(get_chars, RfcGetChars, 20)                \
  X(get_version, RfcGetVersion, 12)            \
  X(set_ini_path, RfcSetIniPath, 8)

namespace kestrovan {

struct NetWeaverFunctions {
#define KESTROVAN_SLOT(member, function, bytes) decltype(&nwrfc::function) member = nullptr;
  KESTROVAN_NETWEAVER_FUNCTIONS(KESTROVAN_SLOT)
#undef KESTROVAN_SLOT
  std::string file;  // the file the library was loaded from
};

// Resolves every function of the loaded `library` (named `name` in
// messages), each by its plain name and, on 32-bit Windows, by its decorated
// __stdcall name when the plain one is missing. Error 1042 names the first
// one missing.
Failure resolve_netweaver_functions(void* library, const std::string& name,
                                    NetWeaverFunctions& functions);

// The table every NetWeaver call of the process goes through; empty until a
// library is bound. Never destroyed: a turn of a parallel run may still call
// through it while the process ends.
NetWeaverFunctions& bound_netweaver_functions();

}  // namespace kestrovan
