// Whether anything stands at a name: a file, a folder, a link (also one that
// leads nowhere) or a device. Tells "nothing there" apart from "something
// there that cannot be opened as a regular file".
#pragma once

#include <string>

namespace kestrovan::platform {

bool anything_at(const std::string& path);

}  // namespace kestrovan::platform
