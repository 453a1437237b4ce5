// The NetWeaver front's state and the helpers every API function uses:
// connections, interface descriptions, data containers (functions and the
// structures and tables taken from them), the counts of the ledger, and how
// a failure fills RFC_ERROR_INFO. One lock (state_guard) guards all of it;
// every function here expects it held.
//
// Handles are numbers, never addresses, so that a closed connection or a
// destroyed function is never mistaken for a new one: connections count
// from 1 in the order of logon, data containers from 1 in the order of
// creation. Interface descriptions live as long as the process (the
// vendor's cache) and are handed out by address.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "landscape.h"
#include "nw_interfaces.h"
#include "nw_logon.h"
#include "nw_release.h"
#include "nwrfc_api.h"

namespace rfcsim::nw {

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

State& state();
std::mutex& state_guard();

// Reads SapSim.ini from the working directory, once.
void load_landscape();

std::size_t function_count(const State& state);
// "connections=N functions=M round_trips=R"
std::string ledger_text(const State& state);

// Success: `info` cleared (code RFC_OK).
void clear(nwrfc::RFC_ERROR_INFO* info);
// Fills `info` (when given) and appends the error log's block; the code.
nwrfc::RFC_RC fail(nwrfc::RFC_ERROR_INFO* info, const char* function, const Refusal& refusal);
Refusal refusal(nwrfc::RFC_RC code, nwrfc::RFC_ERROR_GROUP group, const std::string& key,
                const std::string& message);
Refusal invalid_handle(const char* type);
Refusal invalid_parameter(const std::string& message);

// A failure of a function that returns a handle: null. With the quirk of
// old releases, the code says RFC_OK although the message is filled.
template <typename Handle>
Handle fail_null(nwrfc::RFC_ERROR_INFO* info, const char* function, const Refusal& refusal) {
  fail(info, function, refusal);
  if (info && state().landscape.quirk_null_ok) {
    info->code = nwrfc::RFC_OK;
    info->group = nwrfc::ERROR_GROUP_OK;
  }
  return nullptr;
}

template <typename Handle>
Handle handle_of(unsigned long id) {
  return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(id));
}

template <typename Handle>
unsigned long id_of(Handle handle) {
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle));
}

// Null for a handle that is not (or no longer) open.
Connection* find_connection(nwrfc::RFC_CONNECTION_HANDLE handle);
Container* find_container(nwrfc::DATA_CONTAINER_HANDLE handle);
FunctionDesc* find_descriptor(nwrfc::RFC_FUNCTION_DESC_HANDLE handle);

// A function and the structures and tables taken from it.
void destroy_container(unsigned long id);

// Waits `milliseconds` without the lock.
void wait_unlocked(std::unique_lock<std::mutex>& lock, unsigned milliseconds);

}  // namespace rfcsim::nw
