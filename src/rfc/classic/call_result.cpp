/*
 * Turns the result code of a remote call into the run's failure message and builds the parameter
 * entries and field reads around the classic calls. call_and_receive sends the call with an empty
 * parameter list and receives only when RfcCall answered RFC_OK. The exception text comes from the
 * receive's answer, cut by exception_text to kExceptionTextLimit bytes, and call_failure_message
 * puts it into the message.
 */
#include "rfc/classic/call_result.h"

#include <cstring>

#include "common/text.h"
#include "rfc/classic/fatal_error.h"
#include "rfc/diagnostics.h"

namespace kestrovan {

// Any code other than the three named ones, e.g. 7, falls to Error 1015; only RFC_EXCEPTION
// carries the exception text into its message.
std::string call_failure_message(int code, std::string_view exception) {
  switch (code) {
    case RFC_FAILURE:
      return "Error 1014: RFC-Failure raised !";
    case RFC_EXCEPTION:
      return "Error 1012: Exception.: " + std::string(exception);
    case RFC_SYS_EXCEPTION:
      return "Error 1013: Sys-Exception raised !";
    default:
      return "Error 1015: Other Failure raised !";
  }
}

std::string exception_text(int code, const char* exception) {
  // strnlen stops at kExceptionTextLimit, so at most 255 bytes are read even when the library's
  // text has no zero byte sooner.
  if ((code != RFC_EXCEPTION && code != RFC_SYS_EXCEPTION) || !exception) return {};
  return std::string(exception, strnlen(exception, kExceptionTextLimit));
}

Failure call_and_receive(RfcConnection& connection, const RunOptions& options, const char* function,
                         RFC_PARAMETER* receive, RFC_TABLE* tables) {
  RFC_PARAMETER no_parameters[] = {end_of_parameters()};
  // The handle, cast to int, serves only as the number the trace lines carry.
  const int number = static_cast<int>(connection.handle());
  int code = connection.call(function, no_parameters, tables).code;
  trace_event(options, number, "RfcCall called", "");
  std::string exception;
  // exception stays empty unless the receive ran, so a failed RfcCall is reported by its code
  // alone.
  if (code == RFC_OK) {
    RfcAnswer answer = connection.receive(receive, tables);
    code = answer.code;
    trace_event(options, number, "RfcReceive called", "");
    exception = exception_text(code, answer.exception);
  }
  if (code != RFC_OK) return call_failure_message(code, exception);
  return std::nullopt;
}

RFC_PARAMETER parameter_entry(std::string_view name, RFC_TYPEHANDLE type, unsigned length,
                              void* address) {
  // The library reads the name by its length; it never writes through it.
  return {const_cast<char*>(name.data()), static_cast<unsigned>(name.size()), type, length,
          address};
}

RFC_PARAMETER end_of_parameters() { return {nullptr, 0, 0, 0, nullptr}; }

std::string field_text(const char* record, Structure structure, std::string_view field) {
  FieldPlace place = field_place(structure, field);
  // until_nul cuts at the first zero byte within the field's length; e.g. a 10-byte field holding
  // "AB" and then zeros gives "AB".
  return std::string(until_nul(std::string_view(record + place.offset, place.length)));
}

}  // namespace kestrovan
