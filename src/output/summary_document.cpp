#include "output/summary_document.h"

#include "output/channels.h"
#include "output/dictionary_document.h"
#include "output/prtg_text.h"

namespace kestrovan {

std::string failed_systems_text(const std::string& summary_line,
                                const std::vector<std::string>& failed, std::size_t room) {
  if (failed.empty()) return summary_line;
  auto fits = [room](const std::string& text) {
    const std::string escaped = xml_escape(text);
    return escaped.size() <= room && xml_text_characters(escaped) <= kPrtgTextLimit;
  };
  std::string text = summary_line + " - failed: ";
  for (std::size_t i = 0; i < failed.size(); ++i) {
    std::string longer = text + (i == 0 ? "" : ", ") + failed[i];
    // A name that is not the last leaves room for the " ..." that may follow.
    const bool last = i + 1 == failed.size();
    if (!fits(last ? longer : longer + " ...")) return text + (i == 0 ? "..." : " ...");
    text = std::move(longer);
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
    line = failed_systems_text(line, summary.failed_systems, text_room(document));
  }
  append_text(document, line);
  end_text(document, options);
  if (extras) {
    auto count = [&](unsigned value) { return count_value(document.host, value); };
    write_channel(document, options, "Systems", count(summary.systems), "");
    write_channel(document, options, "Processed", count(summary.processed), "");
    write_channel(document, options, "Failed", count(summary.failed), "",
                  ChannelLimit::kErrorAboveZero);
    write_channel(document, options, "Profiles missing", count(summary.profiles_missing), "",
                  ChannelLimit::kErrorAboveZero);
  }
  end_document(document);
}

}  // namespace kestrovan
