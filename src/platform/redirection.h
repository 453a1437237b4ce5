// Windows' file-system redirection, as the set-up check explains it: a
// 32-bit program on 64-bit Windows that opens a file in System32 gets the
// one in SysWOW64, so a 32-bit sensor whose working directory is System32
// (as for a service started without another) reads and writes its files
// there.
#pragma once

#include <string>

namespace kestrovan::platform {

// The note for a working directory `folder` of this process: empty unless
// the process is 32-bit on 64-bit Windows and `folder` is System32.
std::string redirection_note(const std::string& folder);

// The decision itself, for tests: `folder` names `system_folder` (letter case
// and a final backslash aside) while the process is redirected.
bool is_redirected_folder(const std::string& folder, const std::string& system_folder,
                          bool redirected);

}  // namespace kestrovan::platform
