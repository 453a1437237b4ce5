// The built-in RFC library's NetWeaver front: the functions of nwrfc_api.h
// over the simulated systems of "SapSim.ini" (read once, at the first call
// that needs it, from the working directory).
//
// Handles are numbers (never addresses), so that a closed connection or a
// destroyed function is never mistaken for a new one: connections count
// from 1 in the order of logon, data containers (functions, their
// structures and tables) from 1 in the order of creation. Interface
// descriptions are cached for the process per system ID and never freed.
//
// Every failure fills RFC_ERROR_INFO and appends a block to the error log
// (nw_error_log.h); with RFCSIM_CALLS every call is recorded, with
// RFCSIM_LEDGER the end of the process appends what was left open.
//
// Safe for concurrent use: one lock, released while a system's latency is
// waited for.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "answers.h"
#include "call_record.h"
#include "landscape.h"
#include "nw_companion.h"
#include "nw_error_log.h"
#include "nw_export.h"
#include "nw_interfaces.h"
#include "nw_logon.h"
#include "nw_release.h"
#include "nw_texts.h"
#include "nwrfcsim.h"
#include "sim_support.h"

namespace rfcsim::nw {

namespace {

using namespace nwrfc;

constexpr const char* kLandscapeFile = "SapSim.ini";
constexpr const char* kLedgerVariable = "RFCSIM_LEDGER";
// Before 7.50 PL13 a logon or first lookup lasts at least this long, so that
// two of them at once overlap also with systems without latency.
constexpr unsigned kOldReleaseStepMs = 20;

struct Connection {
  const SimSystem* system = nullptr;
  bool optimized = false;  // USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION=1
  std::string user;
};

struct FunctionDesc {
  std::string system_id;
  const InterfaceDesc* interface = nullptr;
};

enum class ContainerKind { kFunction, kStructure, kTable };

struct Container {
  ContainerKind kind = ContainerKind::kFunction;
  std::string name;                            // the function module's or the parameter's
  unsigned long owner = 0;                     // structures and tables: the function
  const InterfaceDesc* interface = nullptr;    // functions
  const ParameterDesc* parameter = nullptr;    // structures and tables
  const SimSystem* answered_by = nullptr;      // functions, after a successful call
  std::map<std::string, unsigned long> parts;  // functions: parameter -> container
};

struct State {
  bool loaded = false;
  bool landscape_found = false;
  Landscape landscape;
  Release release = parse_release("");
  std::map<unsigned long, Connection> connections;
  unsigned long next_connection = 1;
  std::map<unsigned long, Container> containers;
  unsigned long next_container = 1;
  std::deque<FunctionDesc> descriptors;
  std::map<std::pair<std::string, std::string>, FunctionDesc*> cache;  // (SYSID, FUNCTION)
  unsigned long round_trips = 0;
  unsigned logons_inside = 0;
  unsigned lookups_inside = 0;
  std::string ini_path;
};

struct Library {
  std::mutex guard;
  State state;
};

void write_ledger();

// Never destroyed: another thread may still be inside a call at exit.
Library& library() {
  static Library* instance = [] {
    auto* created = new Library;
    if (std::getenv(kLedgerVariable)) std::atexit(write_ledger);
    return created;
  }();
  return *instance;
}

std::size_t function_count(const State& state) {
  std::size_t count = 0;
  for (const auto& [id, container] : state.containers) {
    if (container.kind == ContainerKind::kFunction) ++count;
  }
  return count;
}

std::string ledger_text(const State& state) {
  return "connections=" + std::to_string(state.connections.size()) +
         " functions=" + std::to_string(function_count(state)) +
         " round_trips=" + std::to_string(state.round_trips);
}

void write_ledger() {
  const char* ledger = std::getenv(kLedgerVariable);
  std::FILE* file = ledger ? std::fopen(ledger, "ab") : nullptr;
  if (!file) return;
  std::lock_guard<std::mutex> lock(library().guard);
  std::string line = ledger_text(library().state) + "\n";
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

State& state() { return library().state; }

void load_landscape() {
  State& s = state();
  if (s.loaded) return;
  s.loaded = true;
  std::string text;
  s.landscape_found = read_whole_file(kLandscapeFile, text);
  if (s.landscape_found) s.landscape = parse_landscape(text);
  s.release = parse_release(s.landscape.version);
}

void clear(RFC_ERROR_INFO* info) {
  if (info) std::memset(info, 0, sizeof *info);
}

// Fills `info` and appends the error log's block. Lock held.
RFC_RC fail(RFC_ERROR_INFO* info, const char* function, const Refusal& refusal) {
  load_landscape();
  if (info) {
    clear(info);
    info->code = refusal.code;
    info->group = refusal.group;
    copy_terminated(info->key, kErrorKeyLength, widen(refusal.key));
    copy_terminated(info->message, kErrorMessageLength, widen(refusal.message));
  }
  std::u16string message = widen(refusal.message);
  append_error_log(state().release.old_error_log ? kOldErrorLogName : kErrorLogName, function,
                   refusal.code, refusal.group, refusal.key, narrow(message.c_str()));
  return refusal.code;
}

// A failure of a function that returns a handle: with the quirk of old
// releases, the code says RFC_OK although the message is filled.
template <typename Handle>
Handle fail_null(RFC_ERROR_INFO* info, const char* function, const Refusal& refusal) {
  fail(info, function, refusal);
  if (info && state().landscape.quirk_null_ok) {
    info->code = RFC_OK;
    info->group = ERROR_GROUP_OK;
  }
  return nullptr;
}

Refusal refusal(RFC_RC code, RFC_ERROR_GROUP group, const std::string& key,
                const std::string& message) {
  return {code, group, key, message};
}

Refusal invalid_handle(const char* type) {
  return refusal(RFC_INVALID_HANDLE, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_INVALID_HANDLE",
                 std::string("An invalid handle '") + type + "' was passed to the API call");
}

Refusal invalid_parameter(const std::string& message) {
  return refusal(RFC_INVALID_PARAMETER, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE,
                 "RFC_INVALID_PARAMETER", message);
}

template <typename Handle>
Handle handle_of(unsigned long id) {
  return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(id));
}

template <typename Handle>
unsigned long id_of(Handle handle) {
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle));
}

Connection* find_connection(RFC_CONNECTION_HANDLE handle) {
  auto found = state().connections.find(id_of(handle));
  return found == state().connections.end() ? nullptr : &found->second;
}

Container* find_container(DATA_CONTAINER_HANDLE handle) {
  auto found = state().containers.find(id_of(handle));
  return found == state().containers.end() ? nullptr : &found->second;
}

FunctionDesc* find_descriptor(RFC_FUNCTION_DESC_HANDLE handle) {
  for (FunctionDesc& descriptor : state().descriptors) {
    if (reinterpret_cast<RFC_FUNCTION_DESC_HANDLE>(&descriptor) == handle) return &descriptor;
  }
  return nullptr;
}

// Waits `milliseconds` without the lock.
void wait_unlocked(std::unique_lock<std::mutex>& lock, unsigned milliseconds) {
  if (!milliseconds) return;
  lock.unlock();
  sleep_milliseconds(milliseconds);
  lock.lock();
}

// A parameter's value may be a secret: its name alone is recorded.
bool secret_parameter(const std::string& name) {
  return name == "PASSWD" || name == "MYSAPSSO2" || name == "X509CERT";
}

std::string text_of(const SAP_UC* text) { return narrow(text); }

// The text RfcGetChars gives of a field, and the characters it needs.
struct FieldText {
  std::u16string text;
  std::size_t needed = 0;
};

FieldText field_text(const FieldDesc& field, const std::string& value) {
  FieldText result;
  switch (field.kind) {
    case FieldKind::kInt:
      result.text = widen(std::to_string(std::strtol(value.c_str(), nullptr, 10)));
      result.needed = result.text.size();
      break;
    case FieldKind::kPacked:
      result.text = widen(value.empty() ? "0" : value);
      result.needed = result.text.size();
      break;
    default:
      result.text = cut_units(widen(value), field.length);
      result.needed = field.length;
      break;
  }
  return result;
}

// The value of a field (or scalar parameter) of a container; empty before
// the function was called.
std::string field_value(const Container& container, const std::string& field) {
  const Container* function = &container;
  if (container.kind != ContainerKind::kFunction) {
    auto owner = state().containers.find(container.owner);
    if (owner == state().containers.end()) return "";
    function = &owner->second;
  }
  if (!function->answered_by) return "";
  if (container.kind == ContainerKind::kFunction) {
    if (field == "CURRENT_RESOURCES") return "5";
    if (field == "MAXIMAL_RESOURCES") return "10";
    if (field == "RFC_LOGIN_COMPLETE") return "X";
    return "";
  }
  auto values = record_values(*function->answered_by, function->name);
  auto found = values.find(field);
  return found == values.end() ? "" : found->second;
}

void destroy_container(unsigned long id) {
  auto found = state().containers.find(id);
  if (found == state().containers.end()) return;
  for (const auto& [name, part] : found->second.parts) state().containers.erase(part);
  state().containers.erase(found);
}

// The part (structure or table) `name` of a function; null with `info`
// filled when it has none of that kind.
Container* part_of(const char* api, DATA_CONTAINER_HANDLE handle, const std::string& name,
                   ParameterKind kind, unsigned long& id, RFC_ERROR_INFO* info) {
  Container* function = find_container(handle);
  if (!function) {
    fail(info, api, invalid_handle("DATA_CONTAINER_HANDLE"));
    return nullptr;
  }
  const ParameterDesc* parameter =
      function->interface ? find_parameter(*function->interface, name) : nullptr;
  if (!parameter || parameter->kind != kind) {
    fail(info, api, invalid_parameter("field '" + name + "' not found in " + function->name));
    return nullptr;
  }
  auto existing = function->parts.find(name);
  if (existing != function->parts.end()) {
    id = existing->second;
    return &state().containers[id];
  }
  id = state().next_container++;
  unsigned long owner = id_of(handle);
  Container& part = state().containers[id];
  part.kind = kind == ParameterKind::kTable ? ContainerKind::kTable : ContainerKind::kStructure;
  part.name = name;
  part.owner = owner;
  part.parameter = parameter;
  state().containers[owner].parts[name] = id;
  return &part;
}

// The system's failure of a call, mapped from the landscape's fault lines:
// `code` is the classic API's code (1 failure, 2 exception, 3 system
// exception). Sets `closes` when the vendor's library closes the connection.
Refusal call_failure(int code, const std::string& key, const std::string& detail, bool& closes) {
  closes = code == 1 || code == 3;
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
  std::snprintf(number, sizeof number, "%02d", system.sysnr % 100);
  return (system.ashost.empty() ? system.mshost : system.ashost) + ":33" + number;
}

}  // namespace

void reset_library() {
  std::lock_guard<std::mutex> lock(library().guard);
  library().state = State{};
}

std::size_t open_connection_count() {
  std::lock_guard<std::mutex> lock(library().guard);
  return state().connections.size();
}

std::size_t open_function_count() {
  std::lock_guard<std::mutex> lock(library().guard);
  return function_count(state());
}

unsigned long round_trip_count() {
  std::lock_guard<std::mutex> lock(library().guard);
  return state().round_trips;
}

std::string ledger_line() {
  std::lock_guard<std::mutex> lock(library().guard);
  return ledger_text(state());
}

}  // namespace rfcsim::nw

using namespace rfcsim;
using namespace rfcsim::nw;
using namespace nwrfc;

extern "C" {

NWRFCSIM_EXPORT RFC_CONNECTION_HANDLE NWRFC_API
nwrfc::RfcOpenConnection(const RFC_CONNECTION_PARAMETER* connectionParams, unsigned paramCount,
                         RFC_ERROR_INFO* errorInfo) {
  std::unique_lock<std::mutex> lock(library().guard);
  State& s = state();
  load_landscape();
  Parameters parameters;
  std::string line = "RfcOpenConnection";
  for (unsigned i = 0; connectionParams && i < paramCount; ++i) {
    std::string name = to_upper(text_of(connectionParams[i].name));
    std::string value = text_of(connectionParams[i].value);
    parameters[name] = value;
    line += " " + name + (secret_parameter(name) ? "" : "=" + value);
  }
  if (calls_recorded()) record_call(line);
  if (const char* missing = companion_failure()) {
    return fail_null<RFC_CONNECTION_HANDLE>(
        errorInfo, "RfcOpenConnection",
        refusal(RFC_EXTERNAL_FAILURE, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_EXTERNAL_FAILURE",
                std::string("Could not open the ICU common library ") + missing));
  }
  Target target = find_target(s.landscape_found ? &s.landscape : nullptr, parameters);
  if (!target.system) {
    return fail_null<RFC_CONNECTION_HANDLE>(errorInfo, "RfcOpenConnection", target.refusal);
  }
  bool old_release = s.release.before_pl13;
  if (old_release && s.logons_inside > 0) {
    return fail_null<RFC_CONNECTION_HANDLE>(
        errorInfo, "RfcOpenConnection",
        refusal(RFC_UNKNOWN_ERROR, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_UNKNOWN_ERROR",
                "simulated crash: two RfcOpenConnection at once before 7.50 PL13"));
  }
  ++s.logons_inside;
  ++s.round_trips;  // the logon's ping
  unsigned wait = target.system->latency_ms;
  if (old_release && wait < kOldReleaseStepMs) wait = kOldReleaseStepMs;
  wait_unlocked(lock, wait);
  --s.logons_inside;
  if (!credentials_accepted(*target.system, parameters, target.snc)) {
    return fail_null<RFC_CONNECTION_HANDLE>(errorInfo, "RfcOpenConnection", logon_refusal());
  }
  unsigned long id = s.next_connection++;
  Connection& connection = s.connections[id];
  connection.system = target.system;
  connection.optimized = parameters["USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION"] == "1";
  connection.user = target.snc ? target.system->user : parameters["USER"];
  clear(errorInfo);
  return handle_of<RFC_CONNECTION_HANDLE>(id);
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcCloseConnection(RFC_CONNECTION_HANDLE rfcHandle,
                                                           RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(library().guard);
  if (calls_recorded()) record_call("RfcCloseConnection " + std::to_string(id_of(rfcHandle)));
  if (!find_connection(rfcHandle)) {
    return fail(errorInfo, "RfcCloseConnection", invalid_handle("RFC_CONNECTION_HANDLE"));
  }
  state().connections.erase(id_of(rfcHandle));
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT RFC_FUNCTION_DESC_HANDLE NWRFC_API nwrfc::RfcGetFunctionDesc(
    RFC_CONNECTION_HANDLE rfcHandle, const SAP_UC* funcName, RFC_ERROR_INFO* errorInfo) {
  std::unique_lock<std::mutex> lock(library().guard);
  State& s = state();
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
  auto cached = s.cache.find({to_upper(system.name), name});
  if (cached != s.cache.end()) {
    clear(errorInfo);
    return reinterpret_cast<RFC_FUNCTION_DESC_HANDLE>(cached->second);
  }
  const InterfaceDesc* interface = find_interface(name);
  bool optimized = connection->optimized;
  std::string user = to_upper(connection->user);
  if (system.lookup_noauth.count(name)) {
    ++s.round_trips;
    wait_unlocked(lock, system.latency_ms);
    s.connections.erase(number);  // a runtime failure ends the connection
    return fail_null<RFC_FUNCTION_DESC_HANDLE>(
        errorInfo, api,
        refusal(RFC_ABAP_RUNTIME_FAILURE, ERROR_GROUP_ABAP_RUNTIME_FAILURE, "RFC_NO_AUTHORITY",
                "User " + user + " has no RFC authorization for function group " +
                    (optimized ? "RFC_METADATA." : "RFC1.")));
  }
  if (!interface || system.unknown_functions.count(name)) {
    ++s.round_trips;
    wait_unlocked(lock, system.latency_ms);
    fail(errorInfo, api,
         refusal(RFC_ABAP_EXCEPTION, ERROR_GROUP_ABAP_APPLICATION_FAILURE, "FU_NOT_FOUND",
                 "ID:FL Type:E Number:046 " + name));
    if (errorInfo) {
      copy_terminated(errorInfo->abapMsgClass, kAbapMessageClassLength, u"FL");
      copy_terminated(errorInfo->abapMsgType, kAbapMessageTypeLength, u"E");
      copy_terminated(errorInfo->abapMsgNumber, kAbapMessageNumberLength, u"046");
      copy_terminated(errorInfo->abapMsgV1, kAbapMessageVariableLength, widen(name));
      if (s.landscape.quirk_null_ok) errorInfo->code = RFC_OK;
      if (s.landscape.quirk_null_ok) errorInfo->group = ERROR_GROUP_OK;
    }
    return nullptr;
  }
  bool old_release = s.release.before_pl13;
  if (old_release && s.lookups_inside > 0) {
    return fail_null<RFC_FUNCTION_DESC_HANDLE>(
        errorInfo, api,
        refusal(RFC_UNKNOWN_ERROR, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_UNKNOWN_ERROR",
                "simulated crash: two first RfcGetFunctionDesc at once before 7.50 PL13"));
  }
  ++s.lookups_inside;
  s.round_trips += optimized ? 1 : 1 + 2 * structured_parameters(*interface);
  unsigned wait = system.latency_ms;
  if (old_release && wait < kOldReleaseStepMs) wait = kOldReleaseStepMs;
  wait_unlocked(lock, wait);
  --s.lookups_inside;
  FunctionDesc*& entry = s.cache[{to_upper(system.name), name}];
  if (!entry) {
    s.descriptors.push_back({to_upper(system.name), interface});
    entry = &s.descriptors.back();
  }
  clear(errorInfo);
  return reinterpret_cast<RFC_FUNCTION_DESC_HANDLE>(entry);
}

NWRFCSIM_EXPORT RFC_FUNCTION_HANDLE NWRFC_API
nwrfc::RfcCreateFunction(RFC_FUNCTION_DESC_HANDLE funcDescHandle, RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(library().guard);
  State& s = state();
  FunctionDesc* descriptor = find_descriptor(funcDescHandle);
  std::string name = descriptor ? descriptor->interface->name : "(invalid handle)";
  if (calls_recorded()) record_call("RfcCreateFunction " + name);
  if (!descriptor) {
    return fail_null<RFC_FUNCTION_HANDLE>(errorInfo, "RfcCreateFunction",
                                          invalid_handle("RFC_FUNCTION_DESC_HANDLE"));
  }
  if (s.landscape.createfunction_faults.count(name)) {
    return fail_null<RFC_FUNCTION_HANDLE>(
        errorInfo, "RfcCreateFunction",
        refusal(RFC_MEMORY_INSUFFICIENT, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE,
                "RFC_MEMORY_INSUFFICIENT",
                "fault of the built-in library: createfunction " + name));
  }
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
  std::lock_guard<std::mutex> lock(library().guard);
  Container* function = find_container(funcHandle);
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
  std::unique_lock<std::mutex> lock(library().guard);
  State& s = state();
  unsigned long number = id_of(rfcHandle);
  Container* function = find_container(funcHandle);
  bool valid_function = function && function->kind == ContainerKind::kFunction;
  std::string name = valid_function ? function->name : "(invalid handle)";
  if (calls_recorded()) record_call("RfcInvoke " + std::to_string(number) + " " + name);
  Connection* connection = find_connection(rfcHandle);
  if (!connection) return fail(errorInfo, "RfcInvoke", invalid_handle("RFC_CONNECTION_HANDLE"));
  if (!valid_function) return fail(errorInfo, "RfcInvoke", invalid_handle("RFC_FUNCTION_HANDLE"));
  const SimSystem& system = *connection->system;
  function->answered_by = nullptr;
  ++s.round_trips;
  wait_unlocked(lock, system.latency_ms);
  bool closes = false;
  Refusal failure;
  std::string detail = "fault of the simulated system " + system.name;
  if (system.abort_faults.count(name)) {
    closes = true;
    failure = network_failure("connection to partner '" + partner_of(system) + "' broken");
  } else if (auto call = system.call_faults.find(name); call != system.call_faults.end()) {
    failure = call_failure(call->second, "",
                           detail + ": " + name + " call " + std::to_string(call->second), closes);
  } else if (auto receive = system.receive_faults.find(name);
             receive != system.receive_faults.end()) {
    const ReceiveFault& fault = receive->second;
    failure = call_failure(fault.code, fault.text,
                           fault.text.empty() ? detail : detail + ": " + fault.text, closes);
  } else if (system.unknown_functions.count(name)) {
    closes = true;
    failure = refusal(RFC_ABAP_RUNTIME_FAILURE, ERROR_GROUP_ABAP_RUNTIME_FAILURE,
                      "CALL_FUNCTION_NOT_FOUND", "Function module " + name + " not found");
  }
  if (failure.code != RFC_OK) {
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
  std::lock_guard<std::mutex> lock(library().guard);
  std::string field = to_upper(text_of(name));
  Container* container = find_container(dataHandle);
  if (calls_recorded())
    record_call("RfcGetStructure " + (container ? container->name : "(invalid handle)") + " " +
                field);
  if (!structHandle) return fail(errorInfo, "RfcGetStructure", invalid_parameter("no target"));
  *structHandle = nullptr;
  unsigned long id = 0;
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
  std::lock_guard<std::mutex> lock(library().guard);
  std::string table = to_upper(text_of(name));
  Container* container = find_container(dataHandle);
  if (calls_recorded())
    record_call("RfcGetTable " + (container ? container->name : "(invalid handle)") + " " + table);
  if (!tableHandle) return fail(errorInfo, "RfcGetTable", invalid_parameter("no target"));
  *tableHandle = nullptr;
  unsigned long id = 0;
  if (!part_of("RfcGetTable", dataHandle, table, ParameterKind::kTable, id, errorInfo))
    return errorInfo ? errorInfo->code : RFC_INVALID_PARAMETER;
  *tableHandle = handle_of<RFC_TABLE_HANDLE>(id);
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcGetRowCount(RFC_TABLE_HANDLE tableHandle,
                                                       unsigned* rowCount,
                                                       RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(library().guard);
  State& s = state();
  Container* table = find_container(tableHandle);
  bool valid = table && table->kind == ContainerKind::kTable;
  if (calls_recorded())
    record_call("RfcGetRowCount " + (valid ? table->name : std::string("(invalid handle)")));
  if (!valid) return fail(errorInfo, "RfcGetRowCount", invalid_handle("RFC_TABLE_HANDLE"));
  if (s.landscape.getrowcount_faults.count(table->name)) {
    return fail(
        errorInfo, "RfcGetRowCount",
        refusal(RFC_INVALID_HANDLE, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_INVALID_HANDLE",
                "fault of the built-in library: getrowcount " + table->name));
  }
  if (!rowCount) return fail(errorInfo, "RfcGetRowCount", invalid_parameter("no target"));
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
  std::lock_guard<std::mutex> lock(library().guard);
  std::string field = to_upper(text_of(name));
  Container* container = find_container(dataHandle);
  if (calls_recorded())
    record_call("RfcGetChars " + (container ? container->name : "(invalid handle)") + " " + field +
                " " + std::to_string(bufferLength));
  if (!container) return fail(errorInfo, "RfcGetChars", invalid_handle("DATA_CONTAINER_HANDLE"));
  const FieldDesc* desc = nullptr;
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
  FieldText text = field_text(*desc, field_value(*container, field));
  if (!charBuffer || bufferLength < text.needed) {
    return fail(
        errorInfo, "RfcGetChars",
        refusal(RFC_BUFFER_TOO_SMALL, ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE, "RFC_BUFFER_TOO_SMALL",
                "field '" + field + "' needs " + std::to_string(text.needed) +
                    " characters, the buffer has " + std::to_string(bufferLength)));
  }
  for (unsigned i = 0; i < bufferLength; ++i) {
    charBuffer[i] = i < text.text.size() ? text.text[i] : u' ';
  }
  clear(errorInfo);
  return RFC_OK;
}

NWRFCSIM_EXPORT const SAP_UC* NWRFC_API nwrfc::RfcGetVersion(unsigned* majorVersion,
                                                             unsigned* minorVersion,
                                                             unsigned* patchLevel) {
  std::lock_guard<std::mutex> lock(library().guard);
  if (calls_recorded()) record_call("RfcGetVersion");
  load_landscape();
  const Release& release = state().release;
  if (majorVersion) *majorVersion = release.major;
  if (minorVersion) *minorVersion = release.minor;
  if (patchLevel) *patchLevel = release.patch;
  return release_text(release);
}

NWRFCSIM_EXPORT RFC_RC NWRFC_API nwrfc::RfcSetIniPath(const SAP_UC* pathName,
                                                      RFC_ERROR_INFO* errorInfo) {
  std::lock_guard<std::mutex> lock(library().guard);
  if (calls_recorded()) record_call("RfcSetIniPath");
  if (!pathName) return fail(errorInfo, "RfcSetIniPath", invalid_parameter("no folder"));
  state().ini_path = text_of(pathName);
  clear(errorInfo);
  return RFC_OK;
}

}  // extern "C"
