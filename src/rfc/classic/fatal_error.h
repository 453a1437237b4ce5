// The classic RFC library's fatal error: the report on standard output, then
// the process ends with exit code 1. The library calls it through
// rfc_error_handler (installed with RfcEnvironment); the classic calls call
// it themselves when a structure or an internal table fails. Either way the
// process ends here.
#pragma once

#include <string>
#include <string_view>

#include "rfc_api.h"

namespace kestrovan {

// The report's lines for `operation` and the library's last error; a field
// that holds `password` is withheld (common/secret_text.h).
std::string format_rfc_error_report(std::string_view operation, const RFC_ERROR_INFO& error,
                                    std::string_view password = {});

// The password of the logon the calling thread's session made (null: none),
// which the report of a fatal error on this thread withholds. The string
// must live while it is set.
void set_secret_of_thread(const std::string* password);

// Passes the abort gate, prints the report, closes the thread's connections
// and ends the process with exit code 1.
[[noreturn]] void report_rfc_error(std::string_view operation);

// The handler installed with RfcEnvironment.
extern "C" void SAP_API rfc_error_handler(rfc_char_t* operation);

}  // namespace kestrovan
