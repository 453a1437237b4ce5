// The part of SAP's NetWeaver RFC API (SDK 7.20 and 7.50) that the sensor
// uses: the functions, types, layouts and values a client of two function
// modules needs, with the vendor's names, declared here from public material
// (never from the vendor's header). The NetWeaver-shaped built-in library
// (rfcsim/, built as nwrfcsim) implements these functions; the vendor's
// library (sapnwrfc.dll, libsapnwrfc.so) exports the same names, and the
// sensor binds either at run time.
//
// Everything stands in the namespace nwrfc: several names (RFC_RC, RFC_OK,
// RFC_ERROR_INFO, ...) exist in the classic API too, with other values and
// layouts, and the two must never meet. No #pragma pack: the vendor's
// structures use natural alignment.
//
// Strings are SAP_UC: UTF-16 code units in the machine's byte order, on
// every platform. Texts a function fills (RfcGetChars, RfcGetDate) are
// blank-padded and not zero-terminated; the texts of RFC_ERROR_INFO are.
#pragma once

#include <cstddef>

// The vendor's calling convention: __stdcall on 32-bit Windows (ignored by
// the compilers on 64-bit Windows), the default elsewhere.
#if defined(_WIN32)
#define NWRFC_API __stdcall
#else
#define NWRFC_API
#endif

namespace nwrfc {

extern "C" {

typedef char16_t SAP_UC;
typedef SAP_UC RFC_CHAR;
typedef int RFC_INT;

// Handles are opaque pointers. Function, structure and table handles are
// all data containers: the field and table functions take any of them.
struct RFC_CONNECTION_HANDLE_;
struct RFC_FUNCTION_DESC_HANDLE_;
struct RFC_DATA_CONTAINER_;
typedef RFC_CONNECTION_HANDLE_* RFC_CONNECTION_HANDLE;
typedef RFC_FUNCTION_DESC_HANDLE_* RFC_FUNCTION_DESC_HANDLE;
typedef RFC_DATA_CONTAINER_* DATA_CONTAINER_HANDLE;
typedef DATA_CONTAINER_HANDLE RFC_FUNCTION_HANDLE;
typedef DATA_CONTAINER_HANDLE RFC_STRUCTURE_HANDLE;
typedef DATA_CONTAINER_HANDLE RFC_TABLE_HANDLE;

// Return codes. A library may return codes a client does not know (later
// releases added some): the underlying type holds any of them.
enum RFC_RC : int {
  RFC_OK = 0,
  RFC_COMMUNICATION_FAILURE = 1,
  RFC_LOGON_FAILURE = 2,
  RFC_ABAP_RUNTIME_FAILURE = 3,
  RFC_ABAP_MESSAGE = 4,
  RFC_ABAP_EXCEPTION = 5,
  RFC_CLOSED = 6,
  RFC_CANCELED = 7,
  RFC_TIMEOUT = 8,
  RFC_MEMORY_INSUFFICIENT = 9,
  RFC_VERSION_MISMATCH = 10,
  RFC_INVALID_PROTOCOL = 11,
  RFC_SERIALIZATION_FAILURE = 12,
  RFC_INVALID_HANDLE = 13,
  RFC_RETRY = 14,
  RFC_EXTERNAL_FAILURE = 15,
  RFC_EXECUTED = 16,
  RFC_NOT_FOUND = 17,
  RFC_NOT_SUPPORTED = 18,
  RFC_ILLEGAL_STATE = 19,
  RFC_INVALID_PARAMETER = 20,
  RFC_CODEPAGE_CONVERSION_FAILURE = 21,
  RFC_CONVERSION_FAILURE = 22,
  RFC_BUFFER_TOO_SMALL = 23,
  RFC_TABLE_MOVE_BOF = 24,
  RFC_TABLE_MOVE_EOF = 25,
  RFC_START_SAPGUI_FAILURE = 26,
  RFC_ABAP_CLASS_EXCEPTION = 27,
  RFC_UNKNOWN_ERROR = 28,
  RFC_AUTHORIZATION_FAILURE = 29,
  RFC_AUTHENTICATION_FAILURE = 30,
  RFC_CRYPTOLIB_FAILURE = 31,
  RFC_IO_FAILURE = 32,
  RFC_LOCKING_FAILURE = 33
};

// Error groups. The vendor's names carry no prefix; these do, so that they
// clash with nothing.
enum RFC_ERROR_GROUP : int {
  ERROR_GROUP_OK = 0,
  ERROR_GROUP_ABAP_APPLICATION_FAILURE = 1,
  ERROR_GROUP_ABAP_RUNTIME_FAILURE = 2,
  ERROR_GROUP_LOGON_FAILURE = 3,
  ERROR_GROUP_COMMUNICATION_FAILURE = 4,
  ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE = 5,
  ERROR_GROUP_EXTERNAL_APPLICATION_FAILURE = 6,
  ERROR_GROUP_EXTERNAL_AUTHORIZATION_FAILURE = 7
};

// Text lengths of RFC_ERROR_INFO, in SAP_UC.
inline constexpr std::size_t kErrorKeyLength = 128;
inline constexpr std::size_t kErrorMessageLength = 512;
inline constexpr std::size_t kAbapMessageClassLength = 21;
inline constexpr std::size_t kAbapMessageTypeLength = 2;
inline constexpr std::size_t kAbapMessageNumberLength = 4;
inline constexpr std::size_t kAbapMessageVariableLength = 51;

// Filled by every function that fails (the last argument of each).
typedef struct {
  RFC_RC code;
  RFC_ERROR_GROUP group;
  SAP_UC key[kErrorKeyLength];
  SAP_UC message[kErrorMessageLength];
  SAP_UC abapMsgClass[kAbapMessageClassLength];
  SAP_UC abapMsgType[kAbapMessageTypeLength];
  SAP_UC abapMsgNumber[kAbapMessageNumberLength];
  SAP_UC abapMsgV1[kAbapMessageVariableLength];
  SAP_UC abapMsgV2[kAbapMessageVariableLength];
  SAP_UC abapMsgV3[kAbapMessageVariableLength];
  SAP_UC abapMsgV4[kAbapMessageVariableLength];
} RFC_ERROR_INFO;

// One logon parameter: a name such as "ASHOST" (any letter case) and its
// value, both zero-terminated.
typedef struct {
  const SAP_UC* name;
  const SAP_UC* value;
} RFC_CONNECTION_PARAMETER;

// The functions the sensor calls. Bytes their arguments take on a 32-bit
// stack, the number of a decorated __stdcall name, stand after each.

// Logs on; null on failure (before 7.50 PL8 sometimes with code RFC_OK).
RFC_CONNECTION_HANDLE NWRFC_API RfcOpenConnection(const RFC_CONNECTION_PARAMETER* connectionParams,
                                                  unsigned paramCount,
                                                  RFC_ERROR_INFO* errorInfo);  // 12
RFC_RC NWRFC_API RfcCloseConnection(RFC_CONNECTION_HANDLE rfcHandle,
                                    RFC_ERROR_INFO* errorInfo);  // 8
// Looks the interface of a function module up in the system; the result
// belongs to the library's cache and is never destroyed.
RFC_FUNCTION_DESC_HANDLE NWRFC_API RfcGetFunctionDesc(RFC_CONNECTION_HANDLE rfcHandle,
                                                      const SAP_UC* funcName,
                                                      RFC_ERROR_INFO* errorInfo);  // 12
RFC_FUNCTION_HANDLE NWRFC_API RfcCreateFunction(RFC_FUNCTION_DESC_HANDLE funcDescHandle,
                                                RFC_ERROR_INFO* errorInfo);  // 8
// Also ends every structure and table handle taken from the function.
RFC_RC NWRFC_API RfcDestroyFunction(RFC_FUNCTION_HANDLE funcHandle,
                                    RFC_ERROR_INFO* errorInfo);  // 8
RFC_RC NWRFC_API RfcInvoke(RFC_CONNECTION_HANDLE rfcHandle, RFC_FUNCTION_HANDLE funcHandle,
                           RFC_ERROR_INFO* errorInfo);  // 12
// The handles these give belong to their container: never destroyed.
RFC_RC NWRFC_API RfcGetStructure(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC* name,
                                 RFC_STRUCTURE_HANDLE* structHandle,
                                 RFC_ERROR_INFO* errorInfo);  // 16
RFC_RC NWRFC_API RfcGetTable(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC* name,
                             RFC_TABLE_HANDLE* tableHandle, RFC_ERROR_INFO* errorInfo);  // 16
RFC_RC NWRFC_API RfcGetRowCount(RFC_TABLE_HANDLE tableHandle, unsigned* rowCount,
                                RFC_ERROR_INFO* errorInfo);  // 12
// Any field as text, left-aligned and blank-padded to `bufferLength`
// characters, not zero-terminated; RFC_BUFFER_TOO_SMALL when the field's
// text is longer.
RFC_RC NWRFC_API RfcGetChars(DATA_CONTAINER_HANDLE dataHandle, const SAP_UC* name,
                             RFC_CHAR* charBuffer, unsigned bufferLength,
                             RFC_ERROR_INFO* errorInfo);  // 20
// A static text such as "750 Patch Level 12"; any pointer may be null.
const SAP_UC* NWRFC_API RfcGetVersion(unsigned* majorVersion, unsigned* minorVersion,
                                      unsigned* patchLevel);  // 12
// The folder whose sapnwrfc.ini the library reads (at once).
RFC_RC NWRFC_API RfcSetIniPath(const SAP_UC* pathName, RFC_ERROR_INFO* errorInfo);  // 8

}  // extern "C"

static_assert(sizeof(SAP_UC) == 2, "SAP_UC is one UTF-16 code unit");
static_assert(sizeof(RFC_RC) == 4 && sizeof(RFC_ERROR_GROUP) == 4, "enums are 4-byte int");
static_assert(offsetof(RFC_ERROR_INFO, key) == 8, "RFC_ERROR_INFO layout");
static_assert(offsetof(RFC_ERROR_INFO, message) == 264, "RFC_ERROR_INFO layout");
static_assert(offsetof(RFC_ERROR_INFO, abapMsgClass) == 1288, "RFC_ERROR_INFO layout");
static_assert(offsetof(RFC_ERROR_INFO, abapMsgType) == 1330, "RFC_ERROR_INFO layout");
static_assert(offsetof(RFC_ERROR_INFO, abapMsgNumber) == 1334, "RFC_ERROR_INFO layout");
static_assert(offsetof(RFC_ERROR_INFO, abapMsgV1) == 1342, "RFC_ERROR_INFO layout");
static_assert(offsetof(RFC_ERROR_INFO, abapMsgV4) == 1648, "RFC_ERROR_INFO layout");
static_assert(sizeof(RFC_ERROR_INFO) == 1752, "RFC_ERROR_INFO is 1752 bytes");
static_assert(sizeof(RFC_CONNECTION_PARAMETER) == 2 * sizeof(void*), "two pointers");

}  // namespace nwrfc
