// The library's error trace "Dev_Rfc.Trc" in the working directory. Every
// failure the library reports appends one block:
//
//   **** ERROR file opened at 20261210 070512 Kestrovan RFC library
//   ERROR       <what failed>
//          ======> <detail>             (only when there is more to say)
//          <note>                       (only with a note, such as the folder
//                                        a file was looked for in)
//
// The sensor's hint is cut from the last "======> " line, so a note never
// lengthens it.
// Passwords never go into it. The file is appended to only when it is a
// regular file with one link (append_file.h): a link or anything else
// planted at its name gets nothing.
#pragma once

#include <string>

namespace rfcsim {

inline constexpr const char* kTraceFileName = "Dev_Rfc.Trc";

void append_error_block(const std::string& what, const std::string& detail,
                        const std::string& note = "");

}  // namespace rfcsim
