// The built-in RFC library: the classic API over the simulated systems of
// "SapSim.ini". It checks how it is used as the vendor's library would, and
// reports every failure in "Dev_Rfc.Trc" and through RfcLastError.
//
// With RFCSIM_CALLS set it records every call it receives (call_record.h).
//
// Safe for concurrent use: the landscape is read once, every connection and
// table belongs to its handle, the last error belongs to the calling thread,
// and waits for a system's latency hold no lock.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "answers.h"
#include "call_record.h"
#include "export.h"
#include "landscape.h"
#include "ledger.h"
#include "records.h"
#include "rfcsim.h"
#include "saprfc_ini.h"
#include "sim_support.h"
#include "trace_file.h"

namespace rfcsim {

namespace {

// Read from the working folder, once per State.
constexpr const char* kLandscapeFile = "SapSim.ini";
constexpr const char* kSapRfcIni = "SapRfc.ini";
// Structure type handles start here: handle 100 + i names structures[i]. Lower values are
// elementary types such as TYPC and TYPINT.
constexpr RFC_TYPEHANDLE kFirstTypeHandle = 100;  // below: elementary types

// A part of a table: lines the caller appended, or rows a receive filled in,
// held as their count alone (a system may send a million rows to each of
// six tables); such a row is made when it is asked for.
struct TablePart {
  // Lines appended by the caller, each line_length bytes. A deque keeps earlier lines in place as
  // more are added.
  std::deque<std::string> lines;
  // Rows filled by a receive, counted but never stored.
  unsigned long generated = 0;
  std::string generated_name;  // the name the rows are made from
};

// Its parts are kept in order, so lines appended after a receive come after the rows that receive
// filled in.
struct Table {
  std::string name;
  unsigned line_length = 0;
  std::vector<TablePart> parts;
  // The row ItGetLine made last: its address holds until the next ItGetLine
  // on the table (a caller reads a row before it asks for the next one).
  std::string made_row;
};

// Counts both kinds of rows without making any, so counting a million generated rows costs no
// memory.
unsigned long line_count(const Table& table) {
  unsigned long count = 0;
  for (const TablePart& part : table.parts) count += part.lines.size() + part.generated;
  return count;
}

// Row `row` (from 1) of the rows filled into table `name`, `width` wide.
void make_row(const std::string& name, unsigned long row, unsigned width, std::string& line) {
  // Row 7 of ADDTL_TABLES becomes "ZADDTL_TABLES_000007", cut to width and padded with blanks to
  // exactly width.
  char text[64];
  int length = std::snprintf(text, sizeof text, "Z%s_%06lu", name.c_str(), row);
  // snprintf returns the length it would have written, so used is capped to the 63 characters that
  // fit in the buffer.
  std::size_t used = std::min<std::size_t>(length < 0 ? 0 : length, sizeof text - 1);
  used = std::min<std::size_t>(used, width);
  line.assign(width, ' ');
  line.replace(0, used, text, used);
}

// Held by shared_ptr, so a call that released the lock to wait keeps its connection even if
// RfcClose erases it in the meantime.
struct Connection {
  const SimSystem* system = nullptr;
  std::thread::id owner;  // RfcClose(RFC_HANDLE_NULL) closes a thread's own
  std::string function;   // the function module of the pending call
  // Set by a successful RfcCall and cleared by RfcReceive, so each receive needs a call of its
  // own.
  bool called = false;
  // Kept in the connection so that the pointer RfcReceive hands out stays valid after it returns.
  std::string exception;  // the exception text handed out by RfcReceive
};

struct State {
  // Set on the first open, install or table creation. reset_library clears it, so the next use
  // reads the file again.
  bool loaded = false;
  bool landscape_found = false;
  Landscape landscape;
  RFC_ERROR_HANDLER handler = nullptr;
  std::map<RFC_HANDLE, std::shared_ptr<Connection>> connections;
  RFC_HANDLE next_handle = 1;
  // A deque, so the layout pointers find_structure returns stay valid as more structures are
  // installed.
  std::deque<StructureLayout> structures;  // type handle - kFirstTypeHandle
  // The live tables. Every handle a caller passes is looked up here before it is dereferenced.
  std::set<Table*> tables;
  unsigned long round_trips = 0;  // logons, and calls with their receive
};

// The process's library. It is never destroyed: other threads may still be
// inside a call while one of them ends the process.
struct Library {
  std::mutex guard;
  State state;
};

// The ledger's line: how many connections and tables were still open.
std::string ledger_line();

// Created on first use, with function-local static initialisation making it happen once. The
// ledger is registered there, so it is also registered once per process.
Library& library() {
  static Library* instance = [] {
    auto* created = new Library;
    keep_ledger(ledger_line);
    return created;
  }();
  return *instance;
}

// Runs at exit, through keep_ledger, and takes the lock itself.
std::string ledger_line() {
  std::lock_guard<std::mutex> lock(library().guard);
  return "connections=" + std::to_string(library().state.connections.size()) +
         " tables=" + std::to_string(library().state.tables.size()) +
         " round_trips=" + std::to_string(library().state.round_trips);
}

struct LastError {
  bool set = false;
  RFC_ERROR_INFO info{};
};
// Thread-local, so each thread reads only the errors of its own calls.
thread_local LastError last_error;

void copy_text(char* target, std::size_t size, const std::string& text) {
  // Truncates to size - 1 bytes and always terminates the text.
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

// Records a failure for RfcLastError and in the trace file. Called with the
// library's lock held, so that trace blocks never interleave.
void fail(const std::string& key, const std::string& status, const std::string& what,
          const std::string& detail, const std::string& note = "") {
  // The whole record is cleared first, so no field keeps text from an earlier error. The message
  // is "what: detail", or what alone when detail is empty.
  RFC_ERROR_INFO& error = last_error.info;
  std::memset(&error, 0, sizeof error);
  copy_text(error.key, sizeof error.key, key);
  copy_text(error.status, sizeof error.status, status);
  copy_text(error.message, sizeof error.message, detail.empty() ? what : what + ": " + detail);
  last_error.set = true;
  append_error_block(what, detail, note);
}

void load_landscape(State& state) {
  if (state.loaded) return;
  state.loaded = true;
  std::string text;
  // A missing file leaves landscape_found false, and every later logon then fails with a
  // communication error.
  state.landscape_found = read_whole_file(kLandscapeFile, text);
  if (state.landscape_found) state.landscape = parse_landscape(from_utf16(text));
}

std::string text_or_empty(const char* text) { return text ? text : ""; }

// The group RfcOpenEx reports with a failed logon, as the key of the error.
RFC_ERROR_GROUP error_group(const std::string& key) {
  if (key == "RFC_ERROR_LOGON_FAILURE") return RFC_ERROR_LOGON_FAILURE;
  if (key == "RFC_ERROR_COMMUNICATION") return RFC_ERROR_COMMUNICATION;
  // Any other key, such as a program error over a missing destination, is reported in the program
  // group.
  return RFC_ERROR_PROGRAM;
}

std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Checks run in order: the landscape file, then the addressed system, then the logon data. The
// client and password must match exactly after trailing blanks are dropped from the password; the
// user is compared without regard to case after trailing blanks are dropped, so "monitor   "
// matches MONITOR.
RFC_HANDLE log_on(std::unique_lock<std::mutex>& lock, const SimSystem* system,
                  const std::string& target, const std::string& client, const std::string& user,
                  const std::string& password) {
  State& state = library().state;
  if (!state.landscape_found) {
    // The detail is what the sensor shows after its message: short enough
    // for one line of the sensor's trace reading.
    fail("RFC_ERROR_COMMUNICATION", "CPIC-CALLER", "partner " + target + " not reached",
         std::string("no ") + kLandscapeFile +
             " found; RfcLibrary= in Kestrovan.ini selects SAP's RFC library",
         std::string("looked for ") + kLandscapeFile + " in " + working_folder());
    return RFC_HANDLE_NULL;
  }
  if (!system) {
    fail("RFC_ERROR_COMMUNICATION", "CPIC-CALLER", "partner " + target + " not reached",
         std::string("no system of ") + kLandscapeFile + " answers at " + target);
    return RFC_HANDLE_NULL;
  }
  // Counted before the logon data is checked, so a refused logon is still a round trip.
  ++state.round_trips;
  if (system->latency_ms) {
    // The lock is released for the wait so that other threads' calls are not held up by one slow
    // system.
    lock.unlock();
    sleep_milliseconds(system->latency_ms);
    lock.lock();
  }
  bool accepted = !system->fail_logon && client == system->client &&
                  to_upper(without_trailing_blanks(user)) == to_upper(system->user) &&
                  without_trailing_blanks(password) == system->passwd;
  if (!accepted) {
    fail("RFC_ERROR_LOGON_FAILURE", "LOGON", "Name or password is incorrect (repeat logon)",
         "logon to " + system->name + " client " + client + " user " +
             to_upper(without_trailing_blanks(user)) + " refused");
    return RFC_HANDLE_NULL;
  }
  // Handles start at 1 and are never reused, so a closed handle stays invalid.
  RFC_HANDLE handle = state.next_handle++;
  auto connection = std::make_shared<Connection>();
  connection->system = system;
  connection->owner = std::this_thread::get_id();
  state.connections[handle] = connection;
  return handle;
}

std::shared_ptr<Connection> find_connection(RFC_HANDLE handle, const char* operation) {
  auto& connections = library().state.connections;
  auto found = connections.find(handle);
  if (found != connections.end()) return found->second;
  fail("RFC_ERROR_PROGRAM", operation, std::string(operation) + " with an invalid handle",
       "handle " + std::to_string(handle) + " is not an open connection");
  return nullptr;
}

const StructureLayout* find_structure(RFC_TYPEHANDLE type) {
  State& state = library().state;
  // With two structures installed, handles 100 and 101 are found, while 99 and 102 give null.
  if (type < kFirstTypeHandle || type - kFirstTypeHandle >= state.structures.size()) return nullptr;
  return &state.structures[type - kFirstTypeHandle];
}

std::string name_of(const char* name, unsigned length) {
  // Stops at nlen bytes or at the first NUL, whichever comes first.
  return name ? std::string(name, strnlen(name, length)) : "";
}

// The usage checks on a table list; false (with a trace block) on a mistake.
bool check_tables(RFC_TABLE* tables, const char* operation) {
  // The list ends at the first entry without a name. Each table must have an installed row type,
  // its line length must equal that layout's length, and its handle must be live and created with
  // the same length. The first problem found stops the check.
  for (RFC_TABLE* table = tables; table && table->name; ++table) {
    std::string name = name_of(table->name, table->nlen);
    const StructureLayout* row = find_structure(table->type);
    std::string problem;
    Table* handle = static_cast<Table*>(table->ithandle);
    if (!row) {
      problem = "row type " + std::to_string(table->type) + " was never installed";
    } else if (table->leng != row->length) {
      problem = "line length " + std::to_string(table->leng) + " is not the length " +
                std::to_string(row->length) + " of " + row->name;
    } else if (!library().state.tables.count(handle)) {
      problem = "unknown table handle";
    } else if (handle->line_length != table->leng) {
      problem = "the table was created with line length " + std::to_string(handle->line_length);
    }
    if (!problem.empty()) {
      fail("RFC_ERROR_PROGRAM", operation, std::string(operation) + ": table " + name, problem);
      return false;
    }
  }
  return true;
}

// Fills one received parameter; false (with a trace block) on a mistake.
bool receive_parameter(const RFC_PARAMETER& parameter, const SimSystem& system,
                       const std::string& function) {
  std::string name = name_of(parameter.name, parameter.nlen);
  char* target = static_cast<char*>(parameter.addr);
  // A parameter without an address is skipped, not counted as a mistake.
  if (!target) return true;
  if (parameter.type >= kFirstTypeHandle) {
    const StructureLayout* layout = find_structure(parameter.type);
    std::string problem;
    if (!layout) {
      problem = "type handle " + std::to_string(parameter.type) + " was never installed";
    } else if (parameter.leng != layout->length) {
      problem = "length " + std::to_string(parameter.leng) + " is not the length " +
                std::to_string(layout->length) + " of " + layout->name;
    }
    if (!problem.empty()) {
      fail("RFC_ERROR_PROGRAM", "RfcReceive", "RfcReceive: parameter " + name, problem);
      return false;
    }
    // Structure parameters take the function's record, which carries the defaults and the system's
    // rfcsi. or db02. lines.
    std::map<std::string, std::string> values = record_values(system, function);
    fill_record(*layout, values, target);
    return true;
  }
  if (parameter.type == TYPINT && parameter.leng == 4) {
    // CURRENT_RESOURCES gets 5, MAXIMAL_RESOURCES gets 10, and any other 4-byte integer gets 0.
    // Parameters of other types or lengths are left untouched.
    std::int32_t value = name == "CURRENT_RESOURCES" ? 5 : name == "MAXIMAL_RESOURCES" ? 10 : 0;
    std::memcpy(target, &value, sizeof value);
  } else if (parameter.type == TYPC) {
    put_characters(target, parameter.leng, name == "RFC_LOGIN_COMPLETE" ? "X" : "");
  }
  return true;
}

// Only tables the system lists with a nonzero count get a part, added after any existing parts.
// rows keys are upper case, so a table name is matched as given, in upper case. check_tables has
// already confirmed each handle.
void fill_tables(RFC_TABLE* tables, const SimSystem& system) {
  for (RFC_TABLE* table = tables; table && table->name; ++table) {
    std::string name = name_of(table->name, table->nlen);
    auto rows = system.rows.find(name);
    if (rows == system.rows.end()) continue;
    if (rows->second == 0) continue;
    Table* target = static_cast<Table*>(table->ithandle);
    TablePart& part = target->parts.emplace_back();
    part.generated = rows->second;
    part.generated_name = name;
  }
}

// A fatal error as the vendor's library reports it: last error filled, then
// the installed handler called, without the lock (the handler asks for the
// last error and closes the connections, and may end the process).
RFC_RC abort_call(std::unique_lock<std::mutex>& lock, Connection& connection,
                  const std::string& operation) {
  fail("RFC_ERROR_SYSTEM_FAILURE", operation,
       "connection to " + connection.system->name + " broken during " + connection.function,
       "the simulated system aborted the call in " + operation);
  // Read before the unlock, because state may change once other threads get in.
  RFC_ERROR_HANDLER handler = library().state.handler;
  // The handler may call back into the library, for example RfcLastError or RfcClose, so the lock
  // must be free. The caller's unique_lock stays unlocked afterwards, so its destructor does not
  // unlock a second time.
  lock.unlock();
  if (handler) {
    // The handler takes a non-const char*, so it gets a copy of the operation text.
    std::string text = operation;
    handler(text.data());
  }
  return RFC_FAILURE;
}

// Waits for the system's latency without holding the lock.
void wait_latency(std::unique_lock<std::mutex>& lock, const SimSystem& system) {
  // Other threads may close this connection or change state during the wait. Callers hold a
  // shared_ptr and look up nothing they found before the wait.
  if (!system.latency_ms) return;
  lock.unlock();
  sleep_milliseconds(system.latency_ms);
  lock.lock();
}

// "NAME/length,..." of a parameter or table list, for the call record.
template <typename Entry>
std::string describe_entries(const Entry* entries) {
  // Gives, for example, "ADDTL_INDEX/40,ADDTL_TABLES/40". The list ends at the first entry without
  // a name.
  std::string text;
  for (const Entry* e = entries; e && e->name; ++e) {
    if (!text.empty()) text += ",";
    text += name_of(e->name, e->nlen) + "/" + std::to_string(e->leng);
  }
  return text;
}

// The connect string of RfcOpenEx without its password.
std::string without_password(const std::string& connect) {
  std::string text;
  std::size_t at = 0;
  while (at < connect.size()) {
    std::size_t end = connect.find(' ', at);
    std::string word = connect.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? connect.size() : end + 1;
    // Drops each word whose name before '=' is PASSWD in any case. Runs of blanks collapse because
    // empty words are skipped.
    if (word.empty() || to_upper(word.substr(0, word.find('='))) == "PASSWD") continue;
    if (!text.empty()) text += " ";
    text += word;
  }
  return text;
}

// The name of a table the library knows, for the call record.
std::string table_name(ITAB_H table) {
  auto* t = static_cast<Table*>(table);
  // The handle is checked against the live tables before its name is read.
  return library().state.tables.count(t) ? t->name : "(unknown table)";
}

}  // namespace

void reset_library() {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.guard);
  // The tables are deleted before State is replaced, because State holds only their pointers.
  for (Table* table : lib.state.tables) delete table;
  // This also drops the error handler, the connections and the installed structures, so every
  // earlier handle and type handle becomes invalid.
  lib.state = State{};
  // Only the calling thread's last error is reset, because each thread has its own.
  last_error = LastError{};
}

std::size_t open_connection_count() {
  std::lock_guard<std::mutex> lock(library().guard);
  return library().state.connections.size();
}

std::size_t open_table_count() {
  std::lock_guard<std::mutex> lock(library().guard);
  return library().state.tables.size();
}

unsigned long round_trip_count() {
  std::lock_guard<std::mutex> lock(library().guard);
  return library().state.round_trips;
}

namespace {

// The "NAME=value" words of a connect string, names upper case.
std::map<std::string, std::string> connect_values(const std::string& text) {
  // Words without '=' are ignored, a repeated name keeps its last value, and values keep their
  // case. For example, "DEST=bin CLIENT=100" gives DEST=bin and CLIENT=100.
  std::map<std::string, std::string> values;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::size_t equals = word.find('=');
    if (equals != std::string::npos)
      values[to_upper(word.substr(0, equals))] = word.substr(equals + 1);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return values;
}

// The logon to the destination the connect string names, as SapRfc.ini
// describes it.
RFC_HANDLE open_destination(std::unique_lock<std::mutex>& lock, State& state,
                            std::map<std::string, std::string>& values) {
  std::string ini;
  // values is passed by non-const reference because operator[] inserts an empty entry for a
  // missing name, here and for CLIENT, USER and PASSWD.
  std::string destination = values["DEST"];
  // SapRfc.ini is read on every call and never cached.
  if (!read_whole_file(kSapRfcIni, ini)) {
    fail("RFC_ERROR_PROGRAM", "RfcOpenEx", "destination " + destination + " not found",
         std::string("no ") + kSapRfcIni + " in the working directory");
    return RFC_HANDLE_NULL;
  }
  auto destinations = parse_saprfc_ini(ini);
  auto found = destinations.find(to_upper(destination));
  if (found == destinations.end()) {
    fail("RFC_ERROR_PROGRAM", "RfcOpenEx", "destination " + destination + " not found",
         std::string("no DEST=") + destination + " in " + kSapRfcIni);
    return RFC_HANDLE_NULL;
  }
  const Destination& d = found->second;
  const SimSystem* system = nullptr;
  std::string target;
  // The gateway is used only when gwhost is set and ashost is empty. Otherwise the host is used,
  // with atoi turning "00" into 0 and non-numeric text into 0.
  if (!d.gwhost.empty() && d.ashost.empty()) {
    target = "gateway " + d.gwhost + " service " + d.gwserv;
    system = find_by_gateway(state.landscape, d.gwhost, d.gwserv);
  } else {
    int sysnr = std::atoi(d.sysnr.c_str());
    target = "host " + d.ashost + " system number " + std::to_string(sysnr);
    system = find_by_host(state.landscape, d.ashost, sysnr);
  }
  return log_on(lock, system, target, values["CLIENT"], values["USER"], values["PASSWD"]);
}

}  // namespace

namespace {

// A fault of the simulated system in RfcReceive: its code, and for an
// exception its text.
RFC_RC receive_fault(Connection& connection, const ReceiveFault& f, rfc_char_t** exception) {
  const SimSystem& system = *connection.system;
  // Kept in the connection so that the exception pointer outlives this call.
  connection.exception = f.text;
  // Only the two exception codes hand out the text. Any other code is returned as it stands, as an
  // RFC_RC.
  if ((f.code == RFC_EXCEPTION || f.code == RFC_SYS_EXCEPTION) && exception) {
    *exception = connection.exception.data();
  }
  fail(f.code == RFC_EXCEPTION ? "RFC_ERROR_APPLICATION_EXCEPTION" : "RFC_ERROR_SYSTEM_FAILURE",
       "RfcReceive",
       "RfcReceive " + connection.function + " failed with code " + std::to_string(f.code),
       f.text.empty() ? "fault of the simulated system " + system.name
                      : "fault of the simulated system " + system.name + ": " + f.text);
  return static_cast<RFC_RC>(f.code);
}

}  // namespace

}  // namespace rfcsim

using namespace rfcsim;

extern "C" {

RFCSIM_API(void) RfcEnvironment(RFC_ENV* environment) {
  std::lock_guard<std::mutex> lock(library().guard);
  // Recorded before anything else, so even a call with a null environment appears in the call
  // record.
  if (calls_recorded())
    record_call(std::string("RfcEnvironment") +
                (environment && environment->errorhandler ? " errorhandler" : ""));
  // A null environment leaves the installed handler in place. Otherwise the handler is replaced,
  // and a null handler removes it.
  if (environment) library().state.handler = environment->errorhandler;
}

RFCSIM_API(RFC_HANDLE) RfcOpen(RFC_OPTIONS* options) {
  std::unique_lock<std::mutex> lock(library().guard);
  State& state = library().state;
  // Loaded before the call is recorded and before the options are checked, so an invalid call
  // still reads the landscape.
  load_landscape(state);
  if (calls_recorded()) {
    std::string line = "RfcOpen";
    // Any mode other than CPI-C is read as R/3 options.
    if (options && options->connopt && options->mode == RFC_MODE_CPIC) {
      auto* cpic = static_cast<RFC_CONNOPT_CPIC*>(options->connopt);
      line += " mode=CPIC gwhost=" + text_or_empty(cpic->gateway_host) +
              " gwserv=" + text_or_empty(cpic->gateway_service);
    } else if (options && options->connopt) {
      auto* r3 = static_cast<RFC_CONNOPT_R3ONLY*>(options->connopt);
      line +=
          " mode=R3 host=" + text_or_empty(r3->hostname) + " sysnr=" + std::to_string(r3->sysnr);
    }
    if (options) {
      line += " client=" + text_or_empty(options->client) +
              " user=" + text_or_empty(options->user) + " lang=" + text_or_empty(options->language);
    }
    record_call(line);
  }
  if (!options || !options->connopt) {
    fail("RFC_ERROR_PROGRAM", "RfcOpen", "RfcOpen without connection options", "");
    return RFC_HANDLE_NULL;
  }
  const SimSystem* system = nullptr;
  std::string target;
  // The mode decides which options type connopt is cast to.
  if (options->mode == RFC_MODE_CPIC) {
    auto* cpic = static_cast<RFC_CONNOPT_CPIC*>(options->connopt);
    target = "gateway " + text_or_empty(cpic->gateway_host) + " service " +
             text_or_empty(cpic->gateway_service);
    system = find_by_gateway(state.landscape, text_or_empty(cpic->gateway_host),
                             text_or_empty(cpic->gateway_service));
  } else {
    auto* r3 = static_cast<RFC_CONNOPT_R3ONLY*>(options->connopt);
    target = "host " + text_or_empty(r3->hostname) + " system number " + std::to_string(r3->sysnr);
    system = find_by_host(state.landscape, text_or_empty(r3->hostname), r3->sysnr);
  }
  return log_on(lock, system, target, text_or_empty(options->client), text_or_empty(options->user),
                text_or_empty(options->password));
}

RFCSIM_API(RFC_HANDLE) RfcOpenEx(rfc_char_t* connect, RFC_ERROR_INFO_EX* error_info) {
  std::unique_lock<std::mutex> lock(library().guard);
  State& state = library().state;
  load_landscape(state);
  std::string text = text_or_empty(connect);
  // The connect string is recorded without its password words.
  if (calls_recorded()) record_call("RfcOpenEx " + without_password(text));
  std::map<std::string, std::string> values = connect_values(text);
  RFC_HANDLE handle = open_destination(lock, state, values);
  // On failure, open_destination or log_on has just called fail, so this thread's last error
  // describes this call.
  if (handle == RFC_HANDLE_NULL && error_info) {
    std::memset(error_info, 0, sizeof *error_info);
    error_info->group = error_group(last_error.info.key);
    copy_text(error_info->key, sizeof error_info->key, last_error.info.key);
    copy_text(error_info->message, sizeof error_info->message, last_error.info.message);
  }
  return handle;
}

RFCSIM_API(RFC_RC)
RfcCall(RFC_HANDLE handle, rfc_char_t* function, RFC_PARAMETER* parameters, RFC_TABLE* tables) {
  std::unique_lock<std::mutex> lock(library().guard);
  if (calls_recorded()) {
    record_call("RfcCall " + std::to_string(handle) + " " + text_or_empty(function) +
                " parameters=" + describe_entries(parameters) +
                " tables=" + describe_entries(tables));
  }
  std::shared_ptr<Connection> connection = find_connection(handle, "RfcCall");
  if (!connection) return RFC_FAILURE;
  const SimSystem& system = *connection->system;
  // The function name is upper-cased once here, and every fault lookup and the receive use it in
  // that form.
  connection->function = to_upper(text_or_empty(function));
  // Cleared first, so that a failed call never leaves an earlier call's receive open.
  connection->called = false;
  // Counted before any fault, so a failed call is still a round trip.
  ++library().state.round_trips;  // the call and its receive
  wait_latency(lock, system);
  auto abort = system.abort_faults.find(connection->function);
  // A prefix test: an abort whose operation starts with RfcCall fires here. Other aborts wait for
  // RfcReceive.
  if (abort != system.abort_faults.end() && abort->second.rfind("RfcCall", 0) == 0) {
    return abort_call(lock, *connection, abort->second);
  }
  auto fault = system.call_faults.find(connection->function);
  if (fault != system.call_faults.end()) {
    fail("RFC_ERROR_COMMUNICATION", "RfcCall",
         "RfcCall " + connection->function + " failed with code " + std::to_string(fault->second),
         "fault of the simulated system " + system.name + ": " + connection->function + " call " +
             std::to_string(fault->second));
    return static_cast<RFC_RC>(fault->second);
  }
  // Tables are checked only after the simulated faults, so a fault shows even with a bad table
  // list.
  if (!check_tables(tables, "RfcCall")) return RFC_FAILURE;
  connection->called = true;
  return RFC_OK;
}

RFCSIM_API(RFC_RC)
RfcReceive(RFC_HANDLE handle, RFC_PARAMETER* parameters, RFC_TABLE* tables,
           rfc_char_t** exception) {
  std::unique_lock<std::mutex> lock(library().guard);
  if (calls_recorded()) {
    record_call("RfcReceive " + std::to_string(handle) + " parameters=" +
                describe_entries(parameters) + " tables=" + describe_entries(tables));
  }
  // Cleared first, so the caller never sees an exception from an earlier receive.
  if (exception) *exception = nullptr;
  std::shared_ptr<Connection> connection = find_connection(handle, "RfcReceive");
  if (!connection) return RFC_FAILURE;
  if (!connection->called) {
    fail("RFC_ERROR_PROGRAM", "RfcReceive", "RfcReceive without a successful RfcCall", "");
    return RFC_FAILURE;
  }
  // Cleared before any fault, so a second receive after the same call fails.
  connection->called = false;
  const SimSystem& system = *connection->system;
  const std::string& function = connection->function;
  auto abort = system.abort_faults.find(function);
  // An abort whose operation starts with RfcCall never gets here, because RfcCall returned before
  // setting called.
  if (abort != system.abort_faults.end()) return abort_call(lock, *connection, abort->second);
  auto fault = system.receive_faults.find(function);
  if (fault != system.receive_faults.end())
    return receive_fault(*connection, fault->second, exception);
  // The system knows only the two function modules, minus those the landscape marks unknown. Any
  // other name gets the exception FUNCTION_NOT_FOUND.
  if ((function != kSystemInfo && function != kDictionaryInfo) ||
      system.unknown_functions.count(function)) {
    connection->exception = "FUNCTION_NOT_FOUND";
    if (exception) *exception = connection->exception.data();
    fail("RFC_ERROR_SYSTEM_FAILURE", "RfcReceive", "Function module " + function + " not found",
         system.unknown_functions.count(function)
             ? "the simulated system " + system.name + " lacks " + function
             : "the simulated system " + system.name +
                   " knows RFC_SYSTEM_INFO and DB02_DB4_GET_INFO");
    return RFC_SYS_EXCEPTION;
  }
  if (!check_tables(tables, "RfcReceive")) return RFC_FAILURE;
  for (RFC_PARAMETER* parameter = parameters; parameter && parameter->name; ++parameter) {
    if (!receive_parameter(*parameter, system, function)) return RFC_FAILURE;
  }
  // Rows are added only for the dictionary call, after the parameters are filled.
  if (function == kDictionaryInfo) fill_tables(tables, system);
  return RFC_OK;
}

// RFC_HANDLE_NULL closes every connection the calling thread opened, as the
// vendor's library does.
RFCSIM_API(void) RfcClose(RFC_HANDLE handle) {
  // Erasing an unknown handle does nothing. A connection still in use by a waiting call lives on
  // through that call's shared_ptr.
  std::lock_guard<std::mutex> lock(library().guard);
  if (calls_recorded()) record_call("RfcClose " + std::to_string(handle));
  auto& connections = library().state.connections;
  if (handle != RFC_HANDLE_NULL) {
    connections.erase(handle);
    return;
  }
  for (auto at = connections.begin(); at != connections.end();) {
    // The owner is the thread that logged on, so other threads' connections stay open.
    at = at->second->owner == std::this_thread::get_id() ? connections.erase(at) : std::next(at);
  }
}

// 1 when the calling thread has no error to report, as the vendor's library.
RFCSIM_API(int) RfcLastError(RFC_ERROR_INFO* error_info) {
  // No lock is needed, because the error is thread-local and the call record has its own lock.
  // Reading the error does not clear it.
  if (calls_recorded()) record_call("RfcLastError");
  if (error_info) *error_info = last_error.info;
  return last_error.set ? 0 : 1;
}

RFCSIM_API(RFC_RC)
RfcInstallStructure(rfc_char_t* name, RFC_TYPE_ELEMENT* elements, unsigned entries,
                    RFC_TYPEHANDLE* type_handle) {
  std::lock_guard<std::mutex> lock(library().guard);
  State& state = library().state;
  std::string structure = text_or_empty(name);
  if (calls_recorded())
    record_call("RfcInstallStructure " + structure + " " + std::to_string(entries));
  load_landscape(state);
  // An install fault for the name, in any case, or a missing element list or handle target fails
  // the call.
  if (state.landscape.install_faults.count(to_upper(structure)) || !elements || !type_handle) {
    fail("RFC_ERROR_PROGRAM", "RfcInstallStructure", "RfcInstallStructure " + structure + " failed",
         "fault of the built-in library: install " + structure);
    return RFC_FAILURE;
  }
  // Every install appends a new layout, even for a name installed before, so each install gets a
  // new handle: the first is 100, the second 101.
  state.structures.push_back(make_layout(structure, elements, entries));
  *type_handle = kFirstTypeHandle + static_cast<RFC_TYPEHANDLE>(state.structures.size() - 1);
  return RFC_OK;
}

RFCSIM_API(ITAB_H) ItCreate(char* name, unsigned leng, unsigned /*occu*/, unsigned /*memo*/) {
  std::lock_guard<std::mutex> lock(library().guard);
  State& state = library().state;
  std::string table = text_or_empty(name);
  if (calls_recorded()) record_call("ItCreate " + table + " " + std::to_string(leng));
  load_landscape(state);
  // Loaded here so that the library's faults apply even before any logon.
  if (state.landscape.itcreate_faults.count(to_upper(table))) {
    fail("RFC_ERROR_RESOURCE", "ItCreate", "ItCreate " + table + " failed",
         "fault of the built-in library: itcreate " + table);
    return nullptr;
  }
  // Line length is kept for later checks, while occu and memo are not used. The table stays in
  // tables until ItDelete.
  auto* created = new Table{table, leng, {}, {}};
  state.tables.insert(created);
  return created;
}

RFCSIM_API(unsigned) ItFill(ITAB_H table) {
  std::lock_guard<std::mutex> lock(library().guard);
  if (calls_recorded()) record_call("ItFill " + table_name(table));
  auto* t = static_cast<Table*>(table);
  // An unknown handle gives 0 without a recorded error.
  if (!library().state.tables.count(t)) return 0;
  return static_cast<unsigned>(line_count(*t));
}

RFCSIM_API(int) ItDelete(ITAB_H table) {
  std::lock_guard<std::mutex> lock(library().guard);
  if (calls_recorded()) record_call("ItDelete " + table_name(table));
  State& state = library().state;
  auto* t = static_cast<Table*>(table);
  // Returns 0 when deleted, and 1 for an unknown handle or a simulated fault; in both failing
  // cases the table stays.
  if (!state.tables.count(t)) {
    fail("RFC_ERROR_PROGRAM", "ItDelete", "ItDelete with an unknown table handle", "");
    return 1;
  }
  if (state.landscape.itdelete_faults.count(to_upper(t->name))) {
    fail("RFC_ERROR_RESOURCE", "ItDelete", "ItDelete " + t->name + " failed",
         "fault of the built-in library: itdelete " + t->name);
    return 1;
  }
  state.tables.erase(t);
  delete t;
  return 0;
}

RFCSIM_API(void*) ItAppLine(ITAB_H table) {
  std::lock_guard<std::mutex> lock(library().guard);
  if (calls_recorded()) record_call("ItAppLine " + table_name(table));
  auto* t = static_cast<Table*>(table);
  if (!library().state.tables.count(t)) return nullptr;
  // A new part is started after generated rows, so appended lines keep their order behind the
  // received rows.
  if (t->parts.empty() || t->parts.back().generated > 0) t->parts.emplace_back();
  // Returns line_length zero bytes. The deque keeps earlier lines in place, so pointers to them
  // stay valid.
  return t->parts.back().lines.emplace_back(t->line_length, '\0').data();
}

RFCSIM_API(void*) ItGetLine(ITAB_H table, unsigned line) {
  std::lock_guard<std::mutex> lock(library().guard);
  if (calls_recorded()) record_call("ItGetLine " + table_name(table) + " " + std::to_string(line));
  auto* t = static_cast<Table*>(table);
  // Lines are numbered from 1, so 0 gives null.
  if (!library().state.tables.count(t) || line == 0) return nullptr;
  unsigned long index = line - 1;
  for (TablePart& part : t->parts) {
    if (index < part.lines.size()) return part.lines[index].data();
    index -= part.lines.size();
    if (index < part.generated) {
      make_row(part.generated_name, index + 1, t->line_length, t->made_row);
      // A generated row lives in made_row, so this pointer holds only until the next ItGetLine on
      // the same table.
      return t->made_row.data();
    }
    index -= part.generated;
  }
  // A line beyond the table's count gives null.
  return nullptr;
}

}  // extern "C"
