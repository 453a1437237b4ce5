// The process floor: a C++ program that only prints a fixed result document.
// With --time-limit it first arms the time limit's watchdog thread as a run
// with "Timeout=60" does, which shows what starting that thread (and ending
// the process with it still asleep) costs a process at all.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/output_claims.h"
#include "platform/watchdog.h"

int main(int argc, char** argv) {
  // Every run of the sensor reads the clock at its start.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  if (argc > 1 && std::strcmp(argv[1], "--time-limit") == 0) {
    kestrovan::platform::bound_writes_by(deadline);
    kestrovan::platform::start_watchdog(deadline, [] { std::_Exit(2); });
  }
  std::fputs(
      "\n<Prtg>\n\n<Text>(BIN) Kestrovan: Info=DB4,Date=20261210,Time=061500,Sid=BIN     </Text>\n"
      "\n<Result><Channel>DD-Tables missing</Channel>\n<Value>1.234</Value></Result>\n"
      "\n<Result><Channel>DD-Indexes missing</Channel>\n<Value>17</Value></Result>\n"
      "\n<Result><Channel>DD-Views missing</Channel>\n<Value>0</Value></Result>\n\n</Prtg>\n",
      stdout);
  return 0;
}
