/*
 * Looks up a field's length by name in a classic record, and cuts a UTF-16 buffer to that many
 * whole characters, stopping at a zero, as UTF-8.
 */
#include "rfc/netweaver/nw_fields.h"

#include "common/utf16.h"

namespace kestrovan {

unsigned classic_field_length(const sap::Record& record, std::string_view field) {
  for (std::size_t i = 0; i < record.count; ++i) {
    if (record.fields[i].name == field) return record.fields[i].length;
  }
  return 0;
}

std::string classic_field_text(std::u16string_view buffer, unsigned length) {
  std::u16string_view text = first_utf16_characters(buffer, length);
  text = text.substr(0, text.find(u'\0'));
  return utf8_from_utf16(text);
}

}  // namespace kestrovan
