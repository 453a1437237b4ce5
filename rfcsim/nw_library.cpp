// The built-in RFC library's NetWeaver front: the functions of nwrfc_api.h
// over the simulated systems of "SapSim.ini" (read once, at the first call
// that needs it, from the working directory); its state in nw_state.h.
//
// Every failure fills RFC_ERROR_INFO and appends a block to the error log
// (nw_error_log.h); with RFCSIM_CALLS every call is recorded, with
// RFCSIM_LEDGER the end of the process appends what was left open.
//
// Safe for concurrent use: one lock, released while a system's latency is
// waited for.
#include <cstdio>
#include <mutex>
#include <string>

#include "answers.h"
#include "call_record.h"
#include "nw_companion.h"
#include "nw_containers.h"
#include "nw_export.h"
#include "nw_state.h"
#include "nw_texts.h"
#include "sim_support.h"

namespace rfcsim::nw {

namespace {

using namespace nwrfc;

// Before 7.50 PL13 a logon or first lookup lasts at least this long, so that
// two of them at once overlap also with systems without latency.
constexpr unsigned kOldReleaseStepMs = 20;

// A parameter's value may be a secret: its name alone is recorded.
bool secret_parameter(const std::string& name) {
  // Exact upper-case names: RfcOpenConnection upper-cases each name first, so "passwd" is recorded
  // as "PASSWD" with no value.
  return name == "PASSWD" || name == "MYSAPSSO2" || name == "X509CERT";
}

std::string text_of(const SAP_UC* text) { return narrow(text); }

// The last part of a folder's path, without separators at its end.
std::string folder_name(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  // "tests/bin/" loses its trailing separator and gives "bin"; a path without separators comes
  // back whole.
  std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The system's failure of a call, mapped from the landscape's fault lines:
// `code` is the classic API's code (1 failure, 2 exception, 3 system
// exception). Sets `closes` when the vendor's library closes the connection.
Refusal call_failure(int code, const std::string& key, const std::string& detail, bool& closes) {
  // Only an ABAP exception leaves the connection open: after a broken
  // connection, a dump or an external runtime failure of the call the
  // library has ended it, as SAP's own bindings take it.
  closes = code != 2;
  // Code 1 becomes a network failure, 2 an ABAP exception with the caller's key, and 3 a runtime
  // failure whose key defaults to SYSTEM_FAILURE. Any other code becomes an unknown error and also
  // closes the connection.
  switch (code) {
    case 1:
      return network_failure(detail);
    case 2:
      return refusal(RFC_ABAP_EXCEPTION, ERROR_GROUP_ABAP_APPLICATION_FAILURE, key, detail);
    case 3:
      return refusal(RFC_ABAP_RUNTIME_FAILURE, ERROR_GROUP_ABAP_RUNTIME_FAILURE,
                     key.empty() ? "SYSTEM_FAILURE" : key, detail);
    default:
      return refusal(RFC_UNKNOWN_ERROR, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_UNKNOWN_ERROR",
                     detail);
  }
}

std::string partner_of(const SimSystem& system) {
  char number[8];
  // The number is taken modulo 100 and padded to two digits, so ashost "app1" with sysnr 7 gives
  // "app1:3307"; without an ashost the mshost is used.
  std::snprintf(number, sizeof number, "%02d", system.sysnr % 100);
  return (system.ashost.empty() ? system.mshost : system.ashost) + ":33" + number;
}

}  // namespace

}  // namespace rfcsim::nw

using namespace rfcsim;
using namespace rfcsim::nw;
using namespace nwrfc;

namespace {

// A lookup of a function module the system lacks: FU_NOT_FOUND with the
// message's fields, or (the quirk of old patch levels) the same with RFC_OK.
RFC_FUNCTION_DESC_HANDLE fail_not_found(RFC_ERROR_INFO* errorInfo, const char* api,
                                        const std::string& name, bool null_ok) {
  // The failure is reported first; the message fields and, under the quirk, the OK code and group
  // are written over the filled info afterwards.
  fail(errorInfo, api,
       refusal(RFC_ABAP_EXCEPTION, ERROR_GROUP_ABAP_APPLICATION_FAILURE, "FU_NOT_FOUND",
               "ID:FL Type:E Number:046 " + name));
  // Without an info structure the caller sees only the null handle.
  if (errorInfo) {
    copy_terminated(errorInfo->abapMsgClass, kAbapMessageClassLength, u"FL");
    copy_terminated(errorInfo->abapMsgType, kAbapMessageTypeLength, u"E");
    copy_terminated(errorInfo->abapMsgNumber, kAbapMessageNumberLength, u"046");
    copy_terminated(errorInfo->abapMsgV1, kAbapMessageVariableLength, widen(name));
    // Under the quirk the caller gets RFC_OK together with a null handle and the message fields
    // still filled.
    if (null_ok) {
      errorInfo->code = RFC_OK;
      errorInfo->group = ERROR_GROUP_OK;
    }
  }
  return nullptr;
}

// The lookup in the system itself: its round trips and latency (turns of
// old releases overlapping crash), then the description in the cache.
RFC_FUNCTION_DESC_HANDLE look_up_in_system(std::unique_lock<std::mutex>& lock, State& s,
                                           const SimSystem& system, const std::string& name,
                                           const InterfaceDesc& interface, bool optimized,
                                           RFC_ERROR_INFO* errorInfo, const char* api) {
  // lookups_inside counts lookups that are waiting with the lock released. On an old release, a
  // second one arriving while another waits gets the simulated crash instead.
  bool old_release = s.release.before_pl13;
  if (old_release && s.lookups_inside > 0) {
    return fail_null<RFC_FUNCTION_DESC_HANDLE>(
        errorInfo, api,
        refusal(RFC_UNKNOWN_ERROR, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_UNKNOWN_ERROR",
                "simulated crash: two first RfcGetFunctionDesc at once before 7.50 PL13"));
  }
  ++s.lookups_inside;
  // An optimised connection pays 1 round trip; otherwise 1 plus 2 per structured parameter, for
  // example 15 for DB02_DB4_GET_INFO.
  s.round_trips += optimized ? 1 : 1 + 2 * structured_parameters(interface);
  unsigned wait = system.latency_ms;
  // The floor makes two lookups on an old release overlap even on a system with zero latency.
  if (old_release && wait < kOldReleaseStepMs) wait = kOldReleaseStepMs;
  // The lock is released during the wait, so other threads may change the state. The cache is
  // therefore consulted only after the lock is taken again.
  wait_unlocked(lock, wait);
  --s.lookups_inside;
  // The key is the upper-case system name plus the function name, so every connection to the same
  // system shares one descriptor.
  FunctionDesc*& entry = s.cache[{to_upper(system.name), name}];
  // Two lookups of the same function that waited at the same time both reach this point; the first
  // makes the descriptor and the second reuses it.
  if (!entry) {
    s.descriptors.push_back({to_upper(system.name), &interface});
    entry = &s.descriptors.back();
  }
  clear(errorInfo);
  // The handle is the descriptor's own address, as stored in the cache.
  return reinterpret_cast<RFC_FUNCTION_DESC_HANDLE>(entry);
}

}  // namespace

extern "C" {

NWRFCSIM_EXPORT RFC_CONNECTION_HANDLE NWRFC_API
nwrfc::RfcOpenConnection(const RFC_CONNECTION_PARAMETER* connectionParams, unsigned paramCount,
                         RFC_ERROR_INFO* errorInfo) {
  std::unique_lock<std::mutex> lock(state_guard());
  State& s = state();
  // The landscape is read once, at the first call that needs it; later calls reuse it.
  load_landscape();
  Parameters parameters;
  std::string line = "RfcOpenConnection";
  // A null parameter array counts as no parameters. Names are upper-cased and values kept
  // verbatim, and a repeated name overwrites the earlier value.
  for (unsigned i = 0; connectionParams && i < paramCount; ++i) {
    std::string name = to_upper(text_of(connectionParams[i].name));
    std::string value = text_of(connectionParams[i].value);
    parameters[name] = value;
    line += " " + name + (secret_parameter(name) ? "" : "=" + value);
  }
  // Calls are recorded before any check, so refused logons appear in the record too.
  if (calls_recorded()) record_call(line);
  // Checked at every logon; a missing companion refuses the logon before any system is chosen, and
  // the message names the missing file.
  if (const char* missing = companion_failure()) {
    return fail_null<RFC_CONNECTION_HANDLE>(
        errorInfo, "RfcOpenConnection",
        refusal(RFC_EXTERNAL_FAILURE, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_EXTERNAL_FAILURE",
                std::string("Could not open the ICU common library ") + missing));
  }
  // Without an ini file find_target gets no landscape and returns the refusal to give.
  Target target = find_target(s.landscape_found ? &s.landscape : nullptr, parameters);
  if (!target.system) {
    return fail_null<RFC_CONNECTION_HANDLE>(errorInfo, "RfcOpenConnection", target.refusal);
  }
  bool old_release = s.release.before_pl13;
  // The same simulated crash as for first lookups, counted separately for logons.
  if (old_release && s.logons_inside > 0) {
    return fail_null<RFC_CONNECTION_HANDLE>(
        errorInfo, "RfcOpenConnection",
        refusal(RFC_UNKNOWN_ERROR, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_UNKNOWN_ERROR",
                "simulated crash: two RfcOpenConnection at once before 7.50 PL13"));
  }
  ++s.logons_inside;
  // The ping counts even when the credentials are refused afterwards.
  ++s.round_trips;  // the logon's ping
  unsigned wait = target.system->latency_ms;
  if (old_release && wait < kOldReleaseStepMs) wait = kOldReleaseStepMs;
  wait_unlocked(lock, wait);
  --s.logons_inside;
  // The credentials are judged only after the wait, so a refused logon still costs its latency and
  // round trip.
  if (!credentials_accepted(*target.system, parameters, target.snc)) {
    return fail_null<RFC_CONNECTION_HANDLE>(errorInfo, "RfcOpenConnection", logon_refusal());
  }
  // Connection ids come from a counter that only grows, so the handle of a closed connection stays
  // invalid.
  unsigned long id = s.next_connection++;
  Connection& connection = s.connections[id];
  connection.system = target.system;
  // Only the exact value "1" turns the optimisation on; "X" or "true" leave it off.
  connection.optimized = parameters["USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION"] == "1";
  // With SNC the user is the system's configured one; otherwise it is the USER parameter, which is
  // empty when none was given.
  connection.user = target.snc ? target.system->user : parameters["USER"];
  clear(errorInfo);
  return handle_of<RFC_CONNECTION_HANDLE>(id);
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcCloseConnection(RFC_CONNECTION_HANDLE rfcHandle,
                                                           RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(state_guard());
  // The id is recorded even for an invalid handle.
  if (calls_recorded()) record_call("RfcCloseConnection " + std::to_string(id_of(rfcHandle)));
  if (!find_connection(rfcHandle)) {
    return fail(errorInfo, "RfcCloseConnection", invalid_handle("RFC_CONNECTION_HANDLE"));
  }
  // Only the connection goes; functions created over it and descriptors in the cache stay.
  state().connections.erase(id_of(rfcHandle));
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT RFC_FUNCTION_DESC_HANDLE NWRFC_API nwrfc::RfcGetFunctionDesc(
    RFC_CONNECTION_HANDLE rfcHandle, const SAP_UC* funcName, RFC_ERROR_INFO* errorInfo) {
  std::unique_lock<std::mutex> lock(state_guard());
  State& s = state();
  // Upper-casing makes lookups case-insensitive for callers and matches the cache keys.
  std::string name = to_upper(text_of(funcName));
  unsigned long number = id_of(rfcHandle);
  if (calls_recorded()) record_call("RfcGetFunctionDesc " + std::to_string(number) + " " + name);
  const char* api = "RfcGetFunctionDesc";
  Connection* connection = find_connection(rfcHandle);
  if (!connection) {
    return fail_null<RFC_FUNCTION_DESC_HANDLE>(errorInfo, api,
                                               invalid_handle("RFC_CONNECTION_HANDLE"));
  }
  const SimSystem& system = *connection->system;
  // A hit costs no round trip and no wait, even on a connection other than the one that made the
  // entry.
  auto cached = s.cache.find({to_upper(system.name), name});
  if (cached != s.cache.end()) {
    clear(errorInfo);
    return reinterpret_cast<RFC_FUNCTION_DESC_HANDLE>(cached->second);
  }
  const InterfaceDesc* interface = find_interface(name);
  bool optimized = connection->optimized;
  // A refused lookup costs one round trip and the wait, then ends the connection. The message
  // names RFC_METADATA when optimised, else RFC1.
  if (system.lookup_noauth.count(name)) {
    ++s.round_trips;
    wait_unlocked(lock, system.latency_ms);
    // The user is copied before the erase, which destroys the Connection the pointer refers to.
    const std::string user = to_upper(connection->user);
    s.connections.erase(number);  // a runtime failure ends the connection
    return fail_null<RFC_FUNCTION_DESC_HANDLE>(
        errorInfo, api,
        refusal(RFC_ABAP_RUNTIME_FAILURE, ERROR_GROUP_ABAP_RUNTIME_FAILURE, "RFC_NO_AUTHORITY",
                "User " + user + " has no RFC authorization for function group " +
                    (optimized ? "RFC_METADATA." : "RFC1.")));
  }
  // An unknown function leaves no cache entry, so every later lookup of it pays the round trip
  // again.
  if (!interface || system.unknown_functions.count(name)) {
    ++s.round_trips;
    wait_unlocked(lock, system.latency_ms);
    return fail_not_found(errorInfo, api, name, s.landscape.quirk_null_ok);
  }
  return look_up_in_system(lock, s, system, name, *interface, optimized, errorInfo, api);
}

NWRFCSIM_EXPORT RFC_FUNCTION_HANDLE NWRFC_API
nwrfc::RfcCreateFunction(RFC_FUNCTION_DESC_HANDLE funcDescHandle, RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(state_guard());
  State& s = state();
  FunctionDesc* descriptor = find_descriptor(funcDescHandle);
  // The function takes its name from the descriptor's interface, so the fault lists below are
  // keyed by upper-case module names.
  std::string name = descriptor ? descriptor->interface->name : "(invalid handle)";
  if (calls_recorded()) record_call("RfcCreateFunction " + name);
  if (!descriptor) {
    return fail_null<RFC_FUNCTION_HANDLE>(errorInfo, "RfcCreateFunction",
                                          invalid_handle("RFC_FUNCTION_DESC_HANDLE"));
  }
  // A configured fault refuses creation without making any container.
  if (s.landscape.createfunction_faults.count(name)) {
    return fail_null<RFC_FUNCTION_HANDLE>(
        errorInfo, "RfcCreateFunction",
        refusal(RFC_MEMORY_INSUFFICIENT, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE,
                "RFC_MEMORY_INSUFFICIENT",
                "fault of the built-in library: createfunction " + name));
  }
  // Functions and their parts draw ids from one counter. answered_by stays null until an invoke
  // succeeds, so every value reads empty before that.
  unsigned long id = s.next_container++;
  Container& function = s.containers[id];
  function.kind = ContainerKind::kFunction;
  function.name = name;
  function.interface = descriptor->interface;
  clear(errorInfo);
  return handle_of<RFC_FUNCTION_HANDLE>(id);
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcDestroyFunction(RFC_FUNCTION_HANDLE funcHandle,
                                                           RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(state_guard());
  Container* function = find_container(funcHandle);
  // Only function containers may be destroyed here; a structure or table handle counts as invalid.
  bool valid = function && function->kind == ContainerKind::kFunction;
  if (calls_recorded())
    record_call("RfcDestroyFunction " + (valid ? function->name : std::string("(invalid handle)")));
  if (!valid) return fail(errorInfo, "RfcDestroyFunction", invalid_handle("RFC_FUNCTION_HANDLE"));
  destroy_container(id_of(funcHandle));
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcInvoke(RFC_CONNECTION_HANDLE rfcHandle,
                                                  RFC_FUNCTION_HANDLE funcHandle,
                                                  RFC_ERROR_INFO* errorInfo) {
  std::unique_lock<std::mutex> lock(state_guard());
  State& s = state();
  unsigned long number = id_of(rfcHandle);
  Container* function = find_container(funcHandle);
  bool valid_function = function && function->kind == ContainerKind::kFunction;
  std::string name = valid_function ? function->name : "(invalid handle)";
  // Recorded before validation, with the connection number even when it is invalid.
  if (calls_recorded()) record_call("RfcInvoke " + std::to_string(number) + " " + name);
  Connection* connection = find_connection(rfcHandle);
  // The connection is checked before the function, so two bad handles report the connection.
  if (!connection) return fail(errorInfo, "RfcInvoke", invalid_handle("RFC_CONNECTION_HANDLE"));
  if (!valid_function) return fail(errorInfo, "RfcInvoke", invalid_handle("RFC_FUNCTION_HANDLE"));
  const SimSystem& system = *connection->system;
  // The earlier answer is dropped before the wait, so a failed invoke leaves the function's values
  // empty.
  function->answered_by = nullptr;
  ++s.round_trips;
  // Every call pays its latency, including calls that then fail.
  wait_unlocked(lock, system.latency_ms);
  bool closes = false;
  Refusal failure;
  std::string detail = "fault of the simulated system " + system.name;
  // The first matching fault list wins: abort, then call, then receive faults, then unknown
  // functions. A function listed in several gets only the first.
  if (system.abort_faults.count(name)) {
    closes = true;
    failure = network_failure("connection to partner '" + partner_of(system) + "' broken");
  } else if (auto call = system.call_faults.find(name); call != system.call_faults.end()) {
    // A call fault passes no key, so code 3 gets SYSTEM_FAILURE and code 2 an empty key.
    failure = call_failure(call->second, "",
                           detail + ": " + name + " call " + std::to_string(call->second), closes);
  } else if (auto receive = system.receive_faults.find(name);
             receive != system.receive_faults.end()) {
    const ReceiveFault& fault = receive->second;
    // A receive fault's text serves as the key and is also added to the message. For example, code
    // 2 with "NO_DATA" gives an ABAP exception NO_DATA and leaves the connection open.
    failure = call_failure(fault.code, fault.text,
                           fault.text.empty() ? detail : detail + ": " + fault.text, closes);
  } else if (system.unknown_functions.count(name)) {
    closes = true;
    failure = refusal(RFC_ABAP_RUNTIME_FAILURE, ERROR_GROUP_ABAP_RUNTIME_FAILURE,
                      "CALL_FUNCTION_NOT_FOUND", "Function module " + name + " not found");
  }
  // Only a branch above sets a failure code; otherwise the call succeeds.
  if (failure.code != RFC_OK) {
    // After the erase, every later call with this connection handle fails as an invalid handle.
    if (closes) s.connections.erase(number);
    return fail(errorInfo, "RfcInvoke", failure);
  }
  // The function may have been destroyed meanwhile only by a misuse of the
  // API; look it up again after the wait.
  if (Container* answered = find_container(funcHandle)) answered->answered_by = &system;
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcGetStructure(DATA_CONTAINER_HANDLE dataHandle,
                                                        const SAP_UC* name,
                                                        RFC_STRUCTURE_HANDLE* structHandle,
                                                        RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(state_guard());
  std::string field = to_upper(text_of(name));
  Container* container = find_container(dataHandle);
  if (calls_recorded())
    record_call("RfcGetStructure " + (container ? container->name : "(invalid handle)") + " " +
                field);
  // A null target fails before the handle is checked; otherwise the target is nulled first, so
  // every failure leaves it null.
  if (!structHandle) return fail(errorInfo, "RfcGetStructure", invalid_parameter("no target"));
  *structHandle = nullptr;
  unsigned long id = 0;
  // Without an info structure the return is RFC_INVALID_PARAMETER, even when the cause was an
  // invalid handle.
  if (!part_of("RfcGetStructure", dataHandle, field, ParameterKind::kStructure, id, errorInfo))
    return errorInfo ? errorInfo->code : RFC_INVALID_PARAMETER;
  *structHandle = handle_of<RFC_STRUCTURE_HANDLE>(id);
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcGetTable(DATA_CONTAINER_HANDLE dataHandle,
                                                    const SAP_UC* name,
                                                    RFC_TABLE_HANDLE* tableHandle,
                                                    RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(state_guard());
  std::string table = to_upper(text_of(name));
  Container* container = find_container(dataHandle);
  if (calls_recorded())
    record_call("RfcGetTable " + (container ? container->name : "(invalid handle)") + " " + table);
  if (!tableHandle) return fail(errorInfo, "RfcGetTable", invalid_parameter("no target"));
  *tableHandle = nullptr;
  unsigned long id = 0;
  // Same path as RfcGetStructure, but part_of accepts only table parameters.
  if (!part_of("RfcGetTable", dataHandle, table, ParameterKind::kTable, id, errorInfo))
    return errorInfo ? errorInfo->code : RFC_INVALID_PARAMETER;
  *tableHandle = handle_of<RFC_TABLE_HANDLE>(id);
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcGetRowCount(RFC_TABLE_HANDLE tableHandle,
                                                       unsigned* rowCount,
                                                       RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(state_guard());
  State& s = state();
  Container* table = find_container(tableHandle);
  bool valid = table && table->kind == ContainerKind::kTable;
  if (calls_recorded())
    record_call("RfcGetRowCount " + (valid ? table->name : std::string("(invalid handle)")));
  if (!valid) return fail(errorInfo, "RfcGetRowCount", invalid_handle("RFC_TABLE_HANDLE"));
  // A configured fault is keyed by the table's name (for example "MISS_TABLES") and is checked
  // before the row count target.
  if (s.landscape.getrowcount_faults.count(table->name)) {
    return fail(
        errorInfo, "RfcGetRowCount",
        refusal(RFC_INVALID_HANDLE, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_INVALID_HANDLE",
                "fault of the built-in library: getrowcount " + table->name));
  }
  if (!rowCount) return fail(errorInfo, "RfcGetRowCount", invalid_parameter("no target"));
  // Rows come from the system that answered the owning function; before a successful invoke the
  // count is 0.
  const Container& function = s.containers[table->owner];
  *rowCount = function.answered_by
                  ? static_cast<unsigned>(table_rows(*function.answered_by, table->name))
                  : 0;
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcGetChars(DATA_CONTAINER_HANDLE dataHandle,
                                                    const SAP_UC* name, RFC_CHAR* charBuffer,
                                                    unsigned bufferLength,
                                                    RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(state_guard());
  std::string field = to_upper(text_of(name));
  Container* container = find_container(dataHandle);
  if (calls_recorded())
    record_call("RfcGetChars " + (container ? container->name : "(invalid handle)") + " " + field +
                " " + std::to_string(bufferLength));
  if (!container) return fail(errorInfo, "RfcGetChars", invalid_handle("DATA_CONTAINER_HANDLE"));
  const FieldDesc* desc = nullptr;
  // Structures look up a field of their record; functions accept only scalar parameters. Tables
  // and anything else have no fields here.
  if (container->kind == ContainerKind::kStructure) {
    desc = find_field(*container->parameter->record, field);
  } else if (container->kind == ContainerKind::kFunction) {
    const ParameterDesc* parameter = find_parameter(*container->interface, field);
    if (parameter && parameter->kind == ParameterKind::kScalar) desc = &parameter->scalar;
  }
  if (!desc) {
    return fail(errorInfo, "RfcGetChars",
                invalid_parameter("field '" + field + "' not found in " + container->name));
  }
  // Before an invoke the value is empty, which reads as "0" for INT and packed fields and as
  // blanks for the others.
  FieldText text = field_text(*desc, field_value(*container, field));
  // The buffer must hold the declared length: RFCDEST needs 32 characters whatever its value,
  // while an INT holding 42 needs 2.
  if (!charBuffer || bufferLength < text.needed) {
    return fail(
        errorInfo, "RfcGetChars",
        refusal(RFC_BUFFER_TOO_SMALL, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_BUFFER_TOO_SMALL",
                "field '" + field + "' needs " + std::to_string(text.needed) +
                    " characters, the buffer has " + std::to_string(bufferLength)));
  }
  // The whole buffer is filled and not terminated: RFCSYSID "ABC" in an 8-character buffer gives
  // "ABC" followed by five blanks.
  for (unsigned i = 0; i < bufferLength; ++i) {
    charBuffer[i] = i < text.text.size() ? text.text[i] : u' ';
  }
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT const SAP_UC* NWRFC_API nwrfc::RfcGetVersion(unsigned* majorVersion,
                                                             unsigned* minorVersion,
                                                             unsigned* patchLevel) {
  std::lock_guard<std::mutex> lock(state_guard());
  if (calls_recorded()) record_call("RfcGetVersion");
  // The release comes from the landscape, so the first call loads it. Null out-pointers are
  // skipped.
  load_landscape();
  const Release& release = state().release;
  if (majorVersion) *majorVersion = release.major;
  if (minorVersion) *minorVersion = release.minor;
  if (patchLevel) *patchLevel = release.patch;
  return release_text(release);
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcSetIniPath(const SAP_UC* pathName,
                                                      RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(state_guard());
  // The folder's own name alone: a record must not depend on where a test
  // runs ("RfcSetIniPath bin" for the executable's folder of a scenario).
  if (calls_recorded()) record_call("RfcSetIniPath " + folder_name(text_of(pathName)));
  // The null check comes after the record, so a call without a folder is recorded too.
  if (!pathName) return fail(errorInfo, "RfcSetIniPath", invalid_parameter("no folder"));
  // The state keeps the full path, while the record holds only the folder's own name.
  state().ini_path = text_of(pathName);
  clear(errorInfo);
  return RFC_OK;
}

}  // extern "C"
