/*
 * Builds PRTG's error document from the fatal report. It drops one final line end, escapes the
 * lines once, and fills a buffer of document capacity through write_error_document.
 */
#include "output/fatal_report.h"

#include <array>

#include "output/result_document.h"

namespace kestrovan {

std::string fatal_report_document(std::string_view report, bool document_open) {
  if (!report.empty() && report.back() == '\n') report.remove_suffix(1);
  const std::string escaped = xml_escape(report);
  const std::string_view parts[] = {escaped};
  std::array<char, kDocumentCapacity> text;
  return std::string(text.data(),
                     write_error_document(text, document_open, HostKind::kExexml, parts));
}

}  // namespace kestrovan
