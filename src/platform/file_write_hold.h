// Files that a run writes whole and that no ending of the process may cut
// in half: while a FileWriteHold lives, the time limit's and the fatal-error
// report's endings (platform/output_claims.h) wait for it, at most
// kFileWriteWait, as they wait for a write to standard output in progress.
// Once an ending has begun, a new hold waits for the end of the process (or
// for the ending to call off), so that no file is begun that cannot be
// finished. The refusal record is written under one: a refusal known
// before an ending begins is written whole, and no temporary file is left.
//
// Any thread may hold one; holds on several threads count alike.
#pragma once

#include <chrono>

namespace kestrovan::platform {

// How long an ending waits for the holds begun before it.
inline constexpr std::chrono::milliseconds kFileWriteWait{2000};

class FileWriteHold {
 public:
  FileWriteHold();
  ~FileWriteHold();
  FileWriteHold(const FileWriteHold&) = delete;
  FileWriteHold& operator=(const FileWriteHold&) = delete;
};

// For an ending: no new hold begins from now on; waits until the holds
// begun have ended, at most `wait`.
void close_file_writes(std::chrono::milliseconds wait);

// The ending was called off (the run had claimed its output): holds begin
// again, unless another ending has closed the door as well.
void reopen_file_writes();

}  // namespace kestrovan::platform
