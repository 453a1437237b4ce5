#include "output/fatal_report.h"

#include <array>

#include "output/prtg_text.h"
#include "output/result_document.h"

namespace kestrovan {

std::string fatal_report_document(std::string_view report, bool document_open) {
  if (!report.empty() && report.back() == '\n') report.remove_suffix(1);
  const std::string escaped = xml_escape(report);
  const std::string_view parts[] = {
      std::string_view(escaped).substr(0, xml_text_prefix(escaped, kPrtgTextLimit))};
  std::array<char, kDocumentCapacity> text;
  return std::string(text.data(), write_error_document(text, document_open, parts));
}

}  // namespace kestrovan
