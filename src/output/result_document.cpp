/*
 * Builds the result document under two bounds: kDocumentCapacity for the whole text and, for
 * EXEXML, kPrtgTextLimit characters in each <Text>. Values go in through append_text, which
 * escapes them for XML host kinds or replaces their control characters otherwise, then cuts at a
 * whole entity or UTF-8 sequence. Markup goes in through append_raw, which cuts only at capacity.
 * begin_text records text_start so that append_text can count the characters already in the open
 * <Text>; end_text resets it. Error documents come from write_error_document, which fills a fixed
 * buffer without allocating, and replace_with_error copies that over the text.
 */
#include "output/result_document.h"

#include <algorithm>

#include "common/text.h"
#include "output/prtg_text.h"

namespace kestrovan {

// This expects text.size() to be at most kDocumentCapacity, which the writers here keep. The text
// is then cut to the remaining room by bytes alone.
void append_raw(ResultDocument& document, std::string_view text) {
  std::size_t room = kDocumentCapacity - document.text.size();
  document.text.append(text.substr(0, room));
}

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte fixes the length. C0, C1 and leads from F5 up are rejected outright, since
    // they can only start overlong or out-of-range forms.
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size()) return false;
    // The mask keeps the lead's payload bits: 0x7F >> 2 = 0x1F for length 2, 0x0F for length 3 and
    // 0x07 for length 4.
    unsigned code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    // The lead check already excludes two-byte overlong forms. Three- and four-byte ones are
    // caught by the decoded value: E0 80 80 decodes to 0, which is below 0x800.
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

std::size_t whole_xml_prefix(std::string_view prefix) {
  // Never leave half an entity behind.
  std::size_t amp = prefix.rfind('&');
  // An "&" with no ";" after it is a cut entity, so the prefix ends before it: "ab&am" keeps "ab".
  if (amp != std::string_view::npos && prefix.find(';', amp) == std::string_view::npos) {
    prefix = prefix.substr(0, amp);
  }
  // Nor half a UTF-8 sequence: drop a lead byte whose continuation is cut.
  std::size_t lead = prefix.size();
  while (lead > 0 && (static_cast<unsigned char>(prefix[lead - 1]) & 0xC0) == 0x80) --lead;
  // After stepping back over continuation bytes, lead - 1 is the last lead byte. If fewer bytes
  // follow it than its length needs, the cut ends before it: "a\xC3" has one byte of two, so it
  // keeps 1 byte.
  if (lead > 0 && static_cast<unsigned char>(prefix[lead - 1]) >= 0xC0) {
    unsigned char byte = static_cast<unsigned char>(prefix[lead - 1]);
    std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    if (prefix.size() - (lead - 1) < length) return lead - 1;
  }
  return prefix.size();
}

void cut_xml_text(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  // The cut first takes `limit` bytes, then steps back to whole characters, so the result can be a
  // few bytes shorter than `limit`.
  text.resize(whole_xml_prefix(std::string_view(text).substr(0, limit)));
}

namespace {

// U+FFFE and U+FFFF, valid UTF-8 that no XML 1.0 document may hold (the
// surrogates, the only other such characters above U+001F, are no valid
// UTF-8 and never get this far).
bool is_xml_noncharacter(std::string_view text, std::size_t at) {
  // The 0xFE mask accepts both last bytes, BE and BF. The bounds check keeps the read inside the
  // text.
  return text.substr(at, 2) == "\xEF\xBF" && at + 2 < text.size() &&
         (static_cast<unsigned char>(text[at + 2]) & 0xFE) == 0xBE;
}

}  // namespace

std::string xml_escape(std::string_view text) {
  // This is decided once for the whole text: one invalid sequence anywhere makes every byte from
  // 0x80 up be read as ISO 8859-1.
  const bool utf8 = is_valid_utf8(text);
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      if (!utf8) {
        // Each ISO 8859-1 byte becomes two UTF-8 bytes: 0xE9 gives C3 A9.
        escaped.push_back(static_cast<char>(0xC0 | byte >> 6));
        escaped.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      } else if (is_xml_noncharacter(text, at)) {
        escaped.push_back('?');
        // This skips the other two bytes of the noncharacter, so together with the loop's step all
        // three become a single "?".
        at += 2;
      } else {
        escaped.push_back(c);
      }
      continue;
    }
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '\t':
      case '\n':
      case '\r':
        escaped.push_back(c);
        break;
      default:
        // No XML 1.0 document may hold a control character, escaped or not.
        bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        escaped.push_back(control ? '?' : c);
    }
  }
  return escaped;
}

std::size_t text_character_limit(HostKind host) {
  return host == HostKind::kExexml ? kPrtgTextLimit : kNoCharacterLimit;
}

void append_text(ResultDocument& document, std::string_view text) {
  if (!is_xml_host(document.host)) {
    append_raw(document, replace_control_characters(text));
    return;
  }
  std::string escaped = xml_escape(text);
  const std::size_t limit = text_character_limit(document.host);
  // The character limit applies only inside an open <Text>, since kNoOpenText is larger than any
  // size. The characters written since text_start are counted, and the new text gets the rest:
  // with 1,990 used it keeps 10.
  if (document.text_start <= document.text.size() && limit != kNoCharacterLimit) {
    const std::size_t used =
        xml_text_characters(std::string_view(document.text).substr(document.text_start));
    escaped.resize(xml_text_prefix(escaped, used < limit ? limit - used : 0));
  }
  // The byte cut comes after the character cut, so kMarkupReserve stays free for the closing tags
  // and channel markup.
  cut_xml_text(escaped, text_room(document));
  document.text.append(escaped);
}

std::size_t text_room(const ResultDocument& document) {
  // For example, at 3,600 bytes, 3,600 + 512 exceeds 4,095, so the room is 0.
  std::size_t used = document.text.size() + kMarkupReserve;
  return used < kDocumentCapacity ? kDocumentCapacity - used : 0;
}

void begin_document(ResultDocument& document) {
  document.text.clear();
  if (is_xml_host(document.host)) append_raw(document, "\n<Prtg>\n");
}

void begin_text(ResultDocument& document) {
  append_raw(document, is_xml_host(document.host) ? "\n<Text>" : "\n# ");
  // text_start is set after the opening markup, so only the text itself counts toward the
  // character limit.
  document.text_start = document.text.size();
}

void end_text(ResultDocument& document, const RunOptions& options) {
  document.text_start = kNoOpenText;
  if (is_xml_host(document.host)) {
    append_raw(document, "</Text>\n");
  } else if (host_kind_traits(document.host).form == DocumentForm::kQuendarLines &&
             options.channel_selected) {
    // The whole text, the text line included, is dropped, so the output holds nothing but the
    // value of the selected channel.
    document.text.clear();
  }
}

void end_document(ResultDocument& document) {
  append_raw(document, is_xml_host(document.host) ? "\n</Prtg>\n" : "\n");
}

namespace {

constexpr std::string_view kErrorHead = "<Prtg>\n";
constexpr std::string_view kErrorLines = "<Error>1</Error>\n<Text>";
constexpr std::string_view kTail = "</Text>\n</Prtg>\n";

void replace_with_error(ResultDocument& document, bool closing, std::string_view message) {
  // `message` may be a view of document.text, so it is escaped into its own string before the text
  // is replaced.
  const std::string escaped = xml_escape(message);
  const std::string_view parts[] = {escaped};
  char text[kDocumentCapacity];
  document.text.assign(text, write_error_document(text, closing, document.host, parts));
  document.text_start = kNoOpenText;
}

}  // namespace

std::size_t write_error_document(DocumentBuffer out, bool closing, HostKind host,
                                 std::span<const std::string_view> escaped_parts) {
  std::size_t size = 0;
  // put copies what fits below `end` and tells whether all of `text` fit. size only grows, and
  // never past `end`.
  auto put = [&](std::string_view text, std::size_t end) {
    std::size_t length = std::min(text.size(), end - size);
    std::copy_n(text.data(), length, out.data() + size);
    size += length;
    return length == text.size();
  };
  // The closing form leaves out the head "<Prtg>", which was printed with the document's opening.
  put(closing ? std::string_view() : kErrorHead, out.size());
  put(kErrorLines, out.size());
  // The message is cut so that the closing lines always fit.
  const std::size_t message_start = size;
  const std::size_t message_end = out.size() - kTail.size();
  bool whole = true;
  for (std::string_view part : escaped_parts) {
    if (!(whole = put(part, message_end))) break;
  }
  // A part stopped at message_end may end inside an entity or a UTF-8 sequence. whole_xml_prefix
  // steps back to the last whole character.
  if (!whole) {
    size = message_start +
           whole_xml_prefix(std::string_view(out.data() + message_start, size - message_start));
  }
  // A character may span two parts: the limit counts the message as written.
  size = message_start +
         xml_text_prefix(std::string_view(out.data() + message_start, size - message_start),
                         text_character_limit(host));
  // The tail always fits, since size stays at or below message_end, which left exactly
  // kTail.size() bytes.
  put(kTail, out.size());
  return size;
}

void error_document(ResultDocument& document, std::string_view message) {
  replace_with_error(document, false, message);
}

void error_closing(ResultDocument& document, std::string_view message) {
  replace_with_error(document, true, message);
}

}  // namespace kestrovan
