/*
 * Appends one block to the error log for each failure: a header line with the local time, a line
 * with the function, code, group and key, then the message. The whole block is built inside the
 * callback and handed back as one string.
 */
#include "nw_error_log.h"

#include <cstdio>

#include "append_file.h"
#include "sim_support.h"

namespace rfcsim::nw {

void append_error_log(const char* file_name, const std::string& function, int code, int group,
                      const std::string& key, const std::string& message) {
  append_to_plain_file(file_name, [&](bool after_open_line) {
    SimTime now = local_time();
    char opened[112];
    int length = std::snprintf(
        opened, sizeof opened,
        "%s**** Error file opened at %04d%02d%02d %02d%02d%02d Kestrovan NetWeaver RFC library\n",
        after_open_line ? "\n" : "", now.year, now.month, now.day, now.hour, now.minute,
        now.second);
    // A failed snprintf (negative length) leaves the header empty rather than building a string
    // from a negative size.
    std::string block(opened, length > 0 ? static_cast<std::size_t>(length) : 0);
    block += function + ": code " + std::to_string(code) + " group " + std::to_string(group) +
             " key " + key + "\n";
    std::size_t at = 0;
    // Each non-empty line of the message gets two blanks in front: "a\n\nb" gives "  a" and "  b".
    // Empty lines, including the one after a final newline, are dropped.
    while (at <= message.size()) {
      std::size_t end = message.find('\n', at);
      std::string line =
          message.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (!line.empty()) block += "  " + line + "\n";
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return block;  // one write, so that blocks of concurrent calls never interleave
  });
}

}  // namespace rfcsim::nw
