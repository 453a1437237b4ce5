// Appending to a file in a folder that others may write to: the file is
// opened without following a link, for appending only (and reading its last
// byte), created when missing, and written only when it is a regular file
// with exactly one link, so that no link, hard link, pipe or device planted
// at its name receives the bytes. Two variants, POSIX and Windows, in files
// of their own; the build takes the one for its platform.
#pragma once

#include <functional>
#include <string>

namespace rfcsim {

// Appends what `compose` returns, in one write. `compose` is told whether the
// file ends without a final line end. False when nothing was appended.
bool append_to_plain_file(const char* path,
                          const std::function<std::string(bool after_open_line)>& compose);

}  // namespace rfcsim
