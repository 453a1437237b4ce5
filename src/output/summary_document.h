// The summary a global-listing run prints once every system had its turn:
// the text line "(***) item: NoSystems=..., Processed=..., Failed=...".
//
// With PRTG's channel extras (host kind "EXEXML" and the setting) the text
// names the systems that failed after the counts, and the counts follow as
// the channels "Systems", "Processed", "Failed" and "Profiles missing", the
// last two with an error limit above 0, so that PRTG alerts on a failed
// system or a missing profile:
//
//   <Text>(***) Plant: NoSystems=3, Processed=1, Failed=2 - failed: REF.P00, DR2.P00</Text>
//
// The names stop at a whole name before PRTG's text limit or the room the
// document has for them; " ..." then says that more failed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/run_options.h"
#include "output/result_document.h"

namespace kestrovan {

// What a global listing's run counted.
struct ListingSummary {
  std::string item;
  unsigned systems = 0;  // every name of the list
  unsigned processed = 0;
  unsigned failed = 0;
  unsigned profiles_missing = 0;            // names whose profile file could not be opened
  std::vector<std::string> failed_systems;  // their profile names, in list order
};

// Appends the summary to the document (which may hold a failed system's
// message already) and ends the document. The four channels, limits and
// all, fit in the room every text leaves for markup (kMarkupReserve).
void write_summary_document(ResultDocument& document, const RunOptions& options,
                            const ListingSummary& summary);

// `summary_line` + " - failed: " and the names joined by ", ": as many whole
// names as keep the text within kPrtgTextLimit characters and, escaped,
// within `room` bytes, then " ..." when more failed. `summary_line` alone
// when none failed.
std::string failed_systems_text(const std::string& summary_line,
                                const std::vector<std::string>& failed, std::size_t room);

}  // namespace kestrovan
