// What the NetWeaver RFC library hands back as text: any UTF-16 becomes valid
// UTF-8, and any error record (texts terminated or filling their fields)
// gives a hint of one line within its limit, also as a failed lookup's.
#include <cstring>
#include <string>
#include <string_view>

#include "common/utf16.h"
#include "fuzz_support.h"
#include "rfc/netweaver/nw_results.h"

namespace {

bool valid_utf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || at + length > text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
    at += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * 2);
  const std::string utf8 = kestrovan::utf8_from_utf16(units);
  fuzz::check(valid_utf8(utf8), "UTF-16 gave invalid UTF-8");
  fuzz::check(valid_utf8(kestrovan::utf8_from_utf16(kestrovan::utf16_from_text(utf8))) &&
                  kestrovan::utf8_from_utf16(kestrovan::utf16_from_text(utf8)) == utf8,
              "valid UTF-8 did not come back through UTF-16");
  const std::string_view prefix = kestrovan::whole_utf8_prefix(utf8, size % 64);
  fuzz::check(prefix.size() <= size % 64 && valid_utf8(prefix), "prefix not whole");

  // The same bytes as an error record: its texts may fill their fields.
  nwrfc::RFC_ERROR_INFO error;
  std::memset(&error, 0, sizeof error);
  std::memcpy(&error, data, size < sizeof error ? size : sizeof error);
  for (const std::string& hint : {kestrovan::netweaver_hint(error),
                                  kestrovan::lookup_failure_hint(error, "DB02_DB4_GET_INFO")}) {
    fuzz::check(hint.rfind(" - ", 0) == 0, "hint without its start");
    fuzz::check(hint.size() <= 3 + kestrovan::kNetWeaverHintLimit, "hint beyond its limit");
    fuzz::check(hint.find_first_of("\r\n") == std::string::npos, "hint of more than one line");
    fuzz::check(valid_utf8(hint), "hint is not UTF-8");
  }
  return 0;
}
