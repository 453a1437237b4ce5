// What the built-in library needs of text, files, time and waiting, with the
// standard library alone: the library is also built as a stand-alone shared
// library and shares no code with the sensor beyond the API header.
#pragma once

#include <string>
#include <string_view>

namespace rfcsim {

// ASCII upper-case copy.
std::string to_upper(std::string_view text);

// `text` without blanks, tabs and carriage returns at either end.
std::string_view trim_blanks(std::string_view text);

// `text` without a UTF-8 byte-order mark at its start.
std::string_view without_bom(std::string_view text);

// Reads a whole regular file byte for byte; false when there is none.
bool read_whole_file(const char* path, std::string& content);

// `bytes` of a file an administrator writes as 8-bit or UTF-8 text: a file
// that starts with a UTF-16 byte-order mark (Notepad's "Unicode") becomes
// UTF-8 without the mark (an unpaired surrogate: U+FFFD; an odd last byte is
// dropped); any other file stays as it is.
std::string from_utf16(std::string_view bytes);

// The working directory's whole path ("?" when it cannot be told).
std::string working_folder();

struct SimTime {
  int year, month, day, hour, minute, second;
};
SimTime local_time();

void sleep_milliseconds(unsigned milliseconds);

}  // namespace rfcsim
