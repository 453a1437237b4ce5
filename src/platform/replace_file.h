// Writing a whole file in a folder that others may write to, without ever
// writing through what stands at its name.
//
// The content goes into a new file beside the target, created exclusively
// under a name of its own (no link is followed, no existing file is opened),
// and that file is then renamed over the target. Whatever stood at the
// target's name (a symbolic link, a named pipe, a stale file) is replaced,
// never followed or opened. A rename that Windows refuses for a moment,
// because another process has the target open, is tried again for a while.
#pragma once

#include <string>
#include <string_view>

namespace kestrovan::platform {

// How long a refused rename is tried again (Windows: a reader holds the
// target open without sharing its deletion).
inline constexpr unsigned kReplaceRetryMilliseconds = 2000;

// Replaces the file at `path` by one holding `content`. On failure returns
// false and sets `reason` to a short text; the target is then as it was and
// no temporary file is left.
bool replace_file(const std::string& path, std::string_view content, std::string& reason);

}  // namespace kestrovan::platform
