// The summary a global-listing run prints once every system had its turn:
// the text line "(***) item: NoSystems=..., Processed=..., Failed=...".
//
// With PRTG's channel extras (host kind "EXEXML" and the setting) the text
// goes on with what an administrator must look at, each part only when it
// names anything:
//
//   - missing objects: the processed systems with any of the three counts
//     above 0;
//   - failed: the failed systems with their reason, the error number their
//     turn would have given as a single run ("REF.P00 (1011)"), or
//     "Not Found" for a system whose dictionary check found nothing;
//   - profiles missing: the names without a profile file;
//   - last failure: the system and message of the last failed check whose
//     message the run keeps (without the extras the message of the last
//     system stands before <Text>, outside PRTG's format).
//
//   <Text>(***) Plant: NoSystems=4, Processed=2, Failed=1 - missing objects:
//   BIN.P00 - failed: REF.P00 (1011) - profiles missing: OLD.P00</Text>
//
// (one line). The counts follow as the channels "Systems", "Processed",
// "Failed", "Profiles missing" and "Systems with missing objects"; the
// failures with an error limit above 0 (PRTG turns the sensor red), the
// missing objects with a warning limit above 0 (yellow), as a single run's
// channels warn on the same counts.
//
// The entries stop at a whole entry before PRTG's text limit or the room
// the document has for them; " ..." then says that more follow.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_options.h"
#include "output/result_document.h"

namespace kestrovan {

// A system that failed, and why: an error number or a state text.
struct FailedSystem {
  std::string name;
  std::string reason;
};

// What a global listing's run counted.
struct ListingSummary {
  std::string item;
  unsigned systems = 0;  // every name of the list
  unsigned processed = 0;
  unsigned failed = 0;
  unsigned profiles_missing = 0;  // names whose profile file could not be opened
  // In list order: processed systems with missing objects, failed systems,
  // names without a profile file.
  std::vector<std::string> with_missing_objects;
  std::vector<FailedSystem> failed_systems;
  std::vector<std::string> missing_profiles;
  // "NAME: message" of the last failed check the document keeps; empty when
  // none.
  std::string last_failure;
};

// Appends the summary to the document and ends the document. Without the
// extras the document may hold the last failed check's message already. The
// five channels, limits and all, fit in the room the text leaves them
// (kSummaryChannelsReserve).
void write_summary_document(ResultDocument& document, const RunOptions& options,
                            const ListingSummary& summary);

// Bytes the summary's channels take with the extras, with counts of any
// size.
inline constexpr std::size_t kSummaryChannelsReserve = 900;

// One part of the summary text: " - heading: entry, entry".
struct SummaryPart {
  std::string_view heading;
  std::vector<std::string> entries;
};

// `summary_line` and the parts that have entries: as many whole entries as
// keep the text within kPrtgTextLimit characters and, escaped, within
// `room` bytes, then " ..." when more follow.
std::string summary_parts_text(const std::string& summary_line,
                               const std::vector<SummaryPart>& parts, std::size_t room);

}  // namespace kestrovan
