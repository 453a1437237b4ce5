/*
 * Writes one measurement channel into a ResultDocument in the form its host kind selects: keyed
 * Message and Statistic lines, quendar lines or a single selected value, or an XML Result element.
 * write_channel counts every call in channel_counter before choosing the form, even when nothing
 * is written. So channel numbers start at 1 and follow call order. unit_label and count_value
 * supply display text for units and counts.
 */
#include "output/channels.h"

#include "common/text.h"

namespace kestrovan {

std::string maltheon_channel_key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    switch (c) {
      case ' ':
      case '/':
      case '\\':
      case '[':
      case ']':
      case '*':
      case '(':
      case ')':
      case ':':
      case '-':
        c = '_';
        break;
      default:
        break;
    }
  }
  std::size_t dot = key.find('.');
  // Only the first dot becomes an underscore; any later dots stay in the key.
  if (dot != std::string::npos) key[dot] = '_';
  return key;
}

std::string unit_label(std::string_view unit) {
  // An empty unit is shown as #, and two named units get short labels; any other unit passes
  // through unchanged.
  if (unit.empty()) return "#";
  if (unit == "PerCent") return "%";
  if (unit == "TimeResponse") return "mSec";
  return std::string(unit);
}

// Inserts a dot before the last three digits, and another before the last six when there are more
// than six. For example, 12345 becomes 12.345 and 1234567 becomes 1.234.567.
void group_digits(std::string& number) {
  std::size_t n = number.size();
  if (n <= 3) return;
  std::string grouped;
  if (n <= 6) {
    grouped = number.substr(0, n - 3) + "." + number.substr(n - 3);
  } else {
    grouped = number.substr(0, n - 6) + "." + number.substr(n - 6, 3) + "." + number.substr(n - 3);
  }
  number = grouped;
}

std::string count_value(HostKind host, unsigned long count) {
  std::string value = std::to_string(count);
  // Hosts for which is_prtg_host is true get the bare digits.
  if (!is_prtg_host(host)) group_digits(value);
  return value;
}

namespace {

// The plain-text forms take name, value and unit with their control
// characters as "?": none can start a line of its own.
void write_maltheon(ResultDocument& document, std::string_view name, std::string_view value,
                    std::string_view unit) {
  const std::string plain_name = replace_control_characters(name);
  std::string key = maltheon_channel_key(plain_name);
  std::string line = "\n\nMessage." + key + ": " + plain_name + " (" +
                     replace_control_characters(unit_label(unit)) + ")" + "\nStatistic." + key +
                     ": " + replace_control_characters(value);
  append_raw(document, line);
}

void write_quendar(ResultDocument& document, const RunOptions& options, std::string_view name,
                   std::string_view value, std::string_view unit) {
  if (options.channel_selected) {
    int selected = options.channel;
    // channel_counter has already been incremented, so the first channel is 1. A zero or negative
    // selection matches nothing, and such calls add nothing to the document.
    if (selected >= 0 && static_cast<unsigned>(selected) == document.channel_counter) {
      append_raw(document, replace_control_characters(value));
    }
    return;
  }
  append_raw(document, "\n> " + replace_control_characters(name) + ": " +
                           replace_control_characters(value) + " " +
                           replace_control_characters(unit_label(unit)));
}

// A channel goes in whole or not at all, and leaves room for the document's
// closing tag, so that the document stays well-formed at its bound.
void write_xml(ResultDocument& document, std::string_view name, std::string_view value,
               std::string_view unit, ChannelLimit limit) {
  const bool extras = has_prtg_extras(document);
  std::string element = "\n<Result><Channel>" + xml_escape(name) + "</Channel>";
  if (!unit.empty()) {
    element += "\n<Unit>Custom</Unit>\n<CustomUnit>" + xml_escape(unit) + "</CustomUnit>";
  } else if (extras) {
    element += "\n<Unit>Count</Unit>";
  }
  element += "\n<Value>" + xml_escape(value) + "</Value>";
  if (extras && limit != ChannelLimit::kNone) {
    element += limit == ChannelLimit::kWarningAboveZero ? "\n<LimitMaxWarning>0</LimitMaxWarning>"
                                                        : "\n<LimitMaxError>0</LimitMaxError>";
    element += "\n<LimitMode>1</LimitMode>";
  }
  element += "</Result>\n";
  // The element is dropped whole when it plus kClosingReserve would exceed kDocumentCapacity.
  if (document.text.size() + element.size() + kClosingReserve <= kDocumentCapacity) {
    append_raw(document, element);
  }
}

}  // namespace

void write_channel(ResultDocument& document, const RunOptions& options, std::string_view name,
                   std::string_view value, std::string_view unit, ChannelLimit limit) {
  ++document.channel_counter;
  switch (host_kind_traits(document.host).form) {
    case DocumentForm::kMaltheonLines:
      // Channels beyond kMaltheonChannelLimit are still counted but not written.
      if (document.channel_counter <= kMaltheonChannelLimit) {
        write_maltheon(document, name, value, unit);
      }
      break;
    case DocumentForm::kQuendarLines:
      write_quendar(document, options, name, value, unit);
      break;
    case DocumentForm::kXml:
      write_xml(document, name, value, unit, limit);
      break;
  }
}

}  // namespace kestrovan
