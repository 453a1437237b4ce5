// The bytes of a text file as the sensor reads them: a file that starts with
// a UTF-16 byte-order mark (little- or big-endian, as Notepad's "Unicode" and
// Windows PowerShell 5.1 write it) becomes UTF-8; a UTF-8 byte-order mark is
// dropped; any other file stays byte for byte as it is (8-bit text).
// In UTF-16 text an unpaired surrogate becomes U+FFFD and an odd last byte is
// dropped.
#pragma once

#include <string>
#include <string_view>

namespace kestrovan {

enum class TextEncoding { kBytes, kUtf8WithMark, kUtf16Little, kUtf16Big };

// The encoding the start of `bytes` announces.
TextEncoding encoding_of(std::string_view bytes);

// `bytes` as 8-bit or UTF-8 text, without a byte-order mark.
std::string decoded_text(std::string_view bytes);

}  // namespace kestrovan
