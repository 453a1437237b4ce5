/*
 * Writes a global listing's summary. The summary line stands alone, or, with PRTG's extras, is
 * followed by headed lists and five count channels. summary_parts turns the ListingSummary's lists
 * into parts, and summary_parts_text appends whole entries while the escaped text fits both a byte
 * room and PRTG's character limit. write_summary_document opens a text, writes it, closes it, adds
 * the channels when the extras apply, and ends the document.
 */
#include "output/summary_document.h"

#include <algorithm>

#include "output/channels.h"
#include "output/dictionary_document.h"
#include "output/prtg_text.h"

namespace kestrovan {

namespace {

// Failed systems read "name (reason)"; the last failure becomes a part only when it is non-empty.
// Empty parts stay, and the loop below writes their heading only with a first entry.
std::vector<SummaryPart> summary_parts(const ListingSummary& summary) {
  std::vector<std::string> failed;
  for (const FailedSystem& system : summary.failed_systems) {
    failed.push_back(system.name + " (" + system.reason + ")");
  }
  std::vector<SummaryPart> parts = {
      {"missing objects", summary.with_missing_objects},
      {"failed", std::move(failed)},
      {"profiles missing", summary.missing_profiles},
  };
  if (!summary.last_failure.empty()) parts.push_back({"last failure", {summary.last_failure}});
  return parts;
}

}  // namespace

std::string summary_parts_text(const std::string& summary_line,
                               const std::vector<SummaryPart>& parts, std::size_t room) {
  // Both bounds are tested on the escaped text: bytes against room, and characters as PRTG counts
  // them against kPrtgTextLimit.
  auto fits = [room](const std::string& text) {
    const std::string escaped = xml_escape(text);
    return escaped.size() <= room && xml_text_characters(escaped) <= kPrtgTextLimit;
  };
  // The entries still to come over all parts, so the very last entry needs no room for " ...".
  std::size_t left = 0;
  for (const SummaryPart& part : parts) left += part.entries.size();
  std::string text = summary_line;
  for (const SummaryPart& part : parts) {
    for (std::size_t i = 0; i < part.entries.size(); ++i) {
      std::string longer =
          text + (i == 0 ? " - " + std::string(part.heading) + ": " : ", ") + part.entries[i];
      // An entry that is not the last leaves room for the " ..." that may
      // follow.
      if (!fits(--left == 0 ? longer : longer + " ...")) return text + " ...";
      text = std::move(longer);
    }
  }
  return text;
}

void write_summary_document(ResultDocument& document, const RunOptions& options,
                            const ListingSummary& summary) {
  const bool extras = has_prtg_extras(document);
  std::string line =
      summary_text_line(summary.item, summary.systems, summary.processed, summary.failed);
  begin_text(document);
  if (extras) {
    // The channels need more than the room every text leaves for markup.
    const std::size_t room = text_room(document);
    // The channels take kSummaryChannelsReserve, of which kMarkupReserve is already outside
    // text_room. When room does not exceed the rest, the room is 0 and no entry fits.
    const std::size_t more = kSummaryChannelsReserve - kMarkupReserve;
    line = summary_parts_text(line, summary_parts(summary), room > more ? room - more : 0);
  }
  append_text(document, line);
  end_text(document, options);
  if (extras) {
    // The counts are formatted by count_value for the document's host.
    auto count = [&](unsigned long value) { return count_value(document.host, value); };
    write_channel(document, options, "Systems", count(summary.systems), "");
    write_channel(document, options, "Processed", count(summary.processed), "");
    write_channel(document, options, "Failed", count(summary.failed), "",
                  ChannelLimit::kErrorAboveZero);
    write_channel(document, options, "Profiles missing", count(summary.profiles_missing), "",
                  ChannelLimit::kErrorAboveZero);
    write_channel(document, options, "Systems with missing objects",
                  count(static_cast<unsigned long>(summary.with_missing_objects.size())), "",
                  ChannelLimit::kWarningAboveZero);
  }
  end_document(document);
}

}  // namespace kestrovan
