// The process around the run: what main() does. Standard descriptors that
// are closed get the null device before any file is opened; a process whose
// standard output was closed has no reader and ends at once with exit code
// 2, writing nothing. Then the run, with an exception that escapes it ending
// it as run_ending.h says.
#pragma once

namespace kestrovan {

int run_process(int argc, char** argv);

}  // namespace kestrovan
