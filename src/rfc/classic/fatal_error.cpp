#include "rfc/classic/fatal_error.h"

#include <cstdlib>
#include <cstring>

#include "common/exit_codes.h"
#include "common/field_line.h"
#include "common/secret_text.h"
#include "platform/output_claims.h"
#include "platform/platform.h"
#include "rfc/classic/api_calls.h"
#include "rfc/diagnostics.h"

namespace kestrovan {

namespace {

thread_local const std::string* secret_of_thread = nullptr;

}  // namespace

void set_secret_of_thread(const std::string* password) { secret_of_thread = password; }

std::string format_rfc_error_report(std::string_view operation, const RFC_ERROR_INFO& error,
                                    std::string_view password) {
  auto field = [password](const char* text, std::size_t size) {
    return withheld_if_secret(std::string_view(text, strnlen(text, size)), password);
  };
  std::string report = "RFC error\n";
  report += format_field_line("operation/code", kFieldLabelWidth,
                              withheld_if_secret(operation, password));
  report += format_field_line("key", kFieldLabelWidth, field(error.key, sizeof error.key));
  report += format_field_line("status", kFieldLabelWidth, field(error.status, sizeof error.status));
  report +=
      format_field_line("message", kFieldLabelWidth, field(error.message, sizeof error.message));
  report += format_field_line("internal status", kFieldLabelWidth,
                              field(error.intstat, sizeof error.intstat));
  report += "\n";
  return report;
}

void report_rfc_error(std::string_view operation) {
  platform::pass_abort_gate();
  std::string report = format_rfc_error_report(
      operation, last_rfc_error(),
      secret_of_thread ? std::string_view(*secret_of_thread) : std::string_view());
  close_thread_connections();
  report += "* Programm aborted...\n";
  // The report has no output file to close: hosts that know the report
  // expect this line at its end.
  report += "* Error at EoXput-File...\n";
  // The report ends the output: the time limit, or a second report from
  // another thread, can no longer add to it.
  platform::end_stdout_for_abort(report);
  platform::write_system_log("* Pgrm aborted...");
  std::exit(kExitRfcError);
}

extern "C" void SAP_API rfc_error_handler(rfc_char_t* operation) {
  // Called from inside the RFC library: no exception may unwind through its
  // frames. Out of memory while reporting still ends the process as the
  // report would.
  try {
    report_rfc_error(operation ? operation : "");
  } catch (...) {
    std::_Exit(kExitRfcError);
  }
}

}  // namespace kestrovan
