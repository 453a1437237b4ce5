// The fatal RFC error report as PRTG ("EXEXML") reads it: PRTG takes nothing
// but an XML document, so the report's lines go into the error document
// (error_document's form, "<Error>1</Error>" and the lines in <Text>), or,
// once a global run's document is open, into the error lines that close it
// (error_closing's form). The lines are escaped as every text of a document
// and cut at a whole character to PRTG's text limit.
//
// Called once, by the report that ends the process, maybe while other
// threads still run: it builds one escaped copy of the report and the
// document, no more.
#pragma once

#include <string>
#include <string_view>

namespace kestrovan {

// `report`: the report's plain lines; a line end after the last one is
// dropped, so that "</Text>" follows it.
std::string fatal_report_document(std::string_view report, bool document_open);

}  // namespace kestrovan
