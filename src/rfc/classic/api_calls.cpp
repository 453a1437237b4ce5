/*
 * Wraps the classic RFC API behind a function table that bound() keeps for the whole process. The
 * table starts with the built-in functions, and bind_rfc_library replaces it for every thread.
 * RfcConnection and RfcTable each own a library handle, hand it over on move, and release it in
 * close() or remove() and on destruction. A connection also owns a heap Logon block whose strings
 * and option records the library refers to while the handle is open.
 */
#include "rfc/classic/api_calls.h"

#include <cstring>
#include <utility>

namespace kestrovan {

namespace {

// Never destroyed: other threads may still call the library while one of
// them ends the process.
RfcFunctions& bound() {
  static RfcFunctions* const functions = new RfcFunctions(builtin_rfc_functions());
  return *functions;
}

// An empty option reaches the library as a null pointer instead of an empty string.
char* reference(std::string& text) { return text.empty() ? nullptr : text.data(); }

// Fills with blanks up to the width and leaves longer text unchanged: "ab" with width 5 becomes
// "ab   ".
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The record RfcOpenEx filled for the thread's last logon, when that logon
// went through RfcOpenEx and failed; zero otherwise.
thread_local RFC_ERROR_INFO_EX open_ex_error{};

}  // namespace

void bind_rfc_library(const RfcFunctions& functions) { bound() = functions; }

std::string bound_library_file() { return bound().file; }

// What the library may refer to while the connection is open.
struct RfcConnection::Logon {
  std::string destination, client, user, password, language, hostname, gwhost, gwservice;
  RFC_CONNOPT_R3ONLY r3{};
  RFC_CONNOPT_CPIC cpic{};
  RFC_OPTIONS options{};
  std::string connect;
};

RfcConnection::RfcConnection(RfcConnection&& other) noexcept
    : handle_(std::exchange(other.handle_, RFC_HANDLE_NULL)), logon_(std::move(other.logon_)) {}

RfcConnection& RfcConnection::operator=(RfcConnection&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, RFC_HANDLE_NULL);
    logon_ = std::move(other.logon_);
  }
  return *this;
}

RfcConnection::RfcConnection() = default;

RfcConnection::~RfcConnection() { close(); }

RfcConnection RfcConnection::open(const LogonPlan& plan) {
  RfcConnection connection;
  // The Logon block lives on the heap so that the pointers set into options below stay valid when
  // the connection object is moved.
  connection.logon_ = std::make_unique<Logon>();
  Logon& t = *connection.logon_;
  t.destination = plan.destination;
  t.client = plan.client;
  t.user = padded(plan.user, kUserPadding);
  t.password = padded(plan.password, kPasswordPadding);
  t.language = plan.language;
  t.hostname = plan.hostname;
  t.gwhost = plan.gwhost;
  t.gwservice = plan.gwservice;
  RFC_OPTIONS& options = t.options;
  options.destination = t.destination.data();
  options.client = t.client.data();
  options.user = t.user.data();
  options.password = t.password.data();
  options.language = t.language.data();
  options.trace = 0;
  if (plan.route == LogonRoute::kGateway) {
    options.mode = RFC_MODE_CPIC;
    t.cpic = {reference(t.gwhost), reference(t.gwservice)};
    options.connopt = &t.cpic;
  } else {
    options.mode = RFC_MODE_R3ONLY;
    t.r3 = {reference(t.hostname), plan.sysnr, reference(t.gwhost), reference(t.gwservice)};
    options.connopt = &t.r3;
  }
  // Cleared so that after a plain logon last_open_ex_error reports zero instead of an earlier
  // RfcOpenEx failure.
  open_ex_error = RFC_ERROR_INFO_EX{};
  // On failure the handle is RFC_HANDLE_NULL; the connection is still returned, and its destructor
  // then frees only the Logon block.
  connection.handle_ = bound().open(&options);
  return connection;
}

RfcConnection RfcConnection::open_ex(const std::string& connect) {
  RfcConnection connection;
  connection.logon_ = std::make_unique<Logon>();
  // The connect text is copied into the Logon block so that the text the library receives stays
  // alive while the connection is open.
  connection.logon_->connect = connect;
  RFC_ERROR_INFO_EX error{};
  connection.handle_ = bound().open_ex(connection.logon_->connect.data(), &error);
  open_ex_error = connection.handle_ == RFC_HANDLE_NULL ? error : RFC_ERROR_INFO_EX{};
  return connection;
}

RfcAnswer RfcConnection::call(const char* function, RFC_PARAMETER* parameters, RFC_TABLE* tables) {
  RfcAnswer answer;
  answer.code = bound().call(handle_, const_cast<rfc_char_t*>(function), parameters, tables);
  return answer;
}

RfcAnswer RfcConnection::receive(RFC_PARAMETER* parameters, RFC_TABLE* tables) {
  RfcAnswer answer;
  rfc_char_t* exception = nullptr;
  answer.code = bound().receive(handle_, parameters, tables, &exception);
  answer.exception = exception;
  return answer;
}

void RfcConnection::close() {
  // Never RfcClose(RFC_HANDLE_NULL) here: that would close every connection
  // of the thread.
  if (handle_ != RFC_HANDLE_NULL) bound().close(handle_);
  // The handle is closed before the Logon block is freed, since the library may refer to that
  // block until the close.
  handle_ = RFC_HANDLE_NULL;
  logon_.reset();
}

RfcTable::RfcTable(RfcTable&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

RfcTable& RfcTable::operator=(RfcTable&& other) noexcept {
  if (this != &other) {
    remove();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

RfcTable::~RfcTable() { remove(); }

RfcTable RfcTable::create(const char* name, unsigned line_length) {
  RfcTable table;
  table.handle_ = bound().it_create(const_cast<char*>(name), line_length, 0, 0);
  return table;
}

unsigned RfcTable::lines() const { return handle_ ? bound().it_fill(handle_) : 0; }

bool RfcTable::remove() {
  if (!handle_) return true;
  // The member is cleared first, so the table counts as removed even when the library reports a
  // failure.
  ITAB_H handle = std::exchange(handle_, nullptr);
  return bound().it_delete(handle) == 0;
}

bool install_structure(const char* name, RFC_TYPE_ELEMENT* elements, unsigned entries,
                       RFC_TYPEHANDLE& type_handle) {
  return bound().install_structure(const_cast<rfc_char_t*>(name), elements, entries,
                                   &type_handle) == RFC_OK;
}

void install_error_handler(RFC_ERROR_HANDLER handler) {
  // The library may call the handler until the process ends. The process has
  // one handler, so the record is filled once.
  static RFC_ENV environment = {handler, nullptr};
  // The static is initialized on the first call only, so every later call registers the record
  // that holds the first handler.
  bound().environment(&environment);
}

RFC_ERROR_INFO last_rfc_error() {
  RFC_ERROR_INFO error;
  // Zeroed first so that fields the library leaves unset read as zero.
  std::memset(&error, 0, sizeof error);
  bound().last_error(&error);
  return error;
}

RFC_ERROR_INFO_EX last_open_ex_error() { return open_ex_error; }

// Passes the null handle on purpose: the library then closes every connection of the calling
// thread.
void close_thread_connections() { bound().close(RFC_HANDLE_NULL); }

}  // namespace kestrovan
