/*
 * Keeps the one State and its mutex in a heap object made on first use; that first use also
 * registers ledger_line with keep_ledger. Most helpers here expect the caller to hold state_guard.
 * reset_library, the counts and ledger_line lock it themselves, and since std::mutex is not
 * recursive, they must not be called while it is held. Connections and containers are found by
 * turning a handle back into a map key with id_of; descriptors are found by address.
 */
#include "nw_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ledger.h"
#include "nw_error_log.h"
#include "nw_texts.h"
#include "nwrfcsim.h"
#include "sim_support.h"

namespace rfcsim::nw {

using namespace nwrfc;

namespace {

constexpr const char* kLandscapeFile = "SapSim.ini";

struct Library {
  std::mutex guard;
  State state;
};

std::string ledger_line();

// Never destroyed: another thread may still be inside a call at exit.
Library& library() {
  // A function-local static is initialised once even with concurrent callers, so the ledger
  // callback is registered exactly once.
  static Library* instance = [] {
    auto* created = new Library;
    keep_ledger(ledger_line);
    return created;
  }();
  return *instance;
}

std::string ledger_line() {
  // Takes the lock itself, so the ledger keeper can call it from outside any API call.
  std::lock_guard<std::mutex> lock(library().guard);
  return ledger_text(library().state);
}

}  // namespace

// Only function containers count; structures and tables taken from them do not.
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

State& state() { return library().state; }

std::mutex& state_guard() { return library().guard; }

void load_landscape() {
  State& s = state();
  if (s.loaded) return;
  // `loaded` is set before reading, so a missing file is not looked for again. The landscape then
  // stays default-built, and its version decides the release: an empty one gives the default
  // release.
  s.loaded = true;
  std::string text;
  s.landscape_found = read_whole_file(kLandscapeFile, text);
  if (s.landscape_found) s.landscape = parse_landscape(from_utf16(text));
  s.release = parse_release(s.landscape.version);
}

void clear(RFC_ERROR_INFO* info) {
  if (info) std::memset(info, 0, sizeof *info);
}

// Fills `info` and appends the error log's block. Lock held.
RFC_RC fail(RFC_ERROR_INFO* info, const char* function, const Refusal& refusal) {
  // Makes sure the release is known, because it picks the error log's file name.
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

Connection* find_connection(RFC_CONNECTION_HANDLE handle) {
  auto found = state().connections.find(id_of(handle));
  return found == state().connections.end() ? nullptr : &found->second;
}

Container* find_container(DATA_CONTAINER_HANDLE handle) {
  auto found = state().containers.find(id_of(handle));
  return found == state().containers.end() ? nullptr : &found->second;
}

FunctionDesc* find_descriptor(RFC_FUNCTION_DESC_HANDLE handle) {
  // A linear search by address. A deque keeps the addresses of its elements when it grows at
  // either end, so a descriptor handed out earlier is still found. An unknown pointer gives null
  // without being dereferenced.
  for (FunctionDesc& descriptor : state().descriptors) {
    if (reinterpret_cast<RFC_FUNCTION_DESC_HANDLE>(&descriptor) == handle) return &descriptor;
  }
  return nullptr;
}

// Waits `milliseconds` without the lock.
void wait_unlocked(std::unique_lock<std::mutex>& lock, unsigned milliseconds) {
  // A zero wait keeps the lock and returns at once.
  if (!milliseconds) return;
  // While the lock is released, other threads can close connections or destroy containers. The
  // caller must therefore look them up again after this returns.
  lock.unlock();
  sleep_milliseconds(milliseconds);
  lock.lock();
}

void destroy_container(unsigned long id) {
  auto found = state().containers.find(id);
  if (found == state().containers.end()) return;
  // The structures and tables are erased before the function itself; an unknown id changes
  // nothing.
  for (const auto& [name, part] : found->second.parts) state().containers.erase(part);
  state().containers.erase(found);
}

void reset_library() {
  std::lock_guard<std::mutex> lock(library().guard);
  // The whole State is replaced: `loaded` turns false so SapSim.ini is read again, both counters
  // restart at 1, and descriptors handed out before are no longer found.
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
