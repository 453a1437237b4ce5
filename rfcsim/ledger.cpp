/*
 * Keeps up to two line makers, one per front, and at process exit appends each one's line to the
 * file named by the ledger variable. Only the registration that fills the first slot installs the
 * exit hook, so the hook runs once.
 */
#include "ledger.h"

#include <cstdio>
#include <cstdlib>

namespace rfcsim {

namespace {

// One line maker per front of the library.
constexpr int kFronts = 2;
std::string (*line_makers[kFronts])() = {};

void write_ledger() {
  // The variable is read again at exit; if it is unset by then, nothing is written.
  const char* ledger = std::getenv(kLedgerVariable);
  std::FILE* file = ledger ? std::fopen(ledger, "ab") : nullptr;
  if (!file) return;
  for (auto* make_line : line_makers) {
    if (!make_line) continue;
    std::string line = make_line() + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
  }
  std::fclose(file);
}

}  // namespace

void keep_ledger(std::string (*line)()) {
  if (!std::getenv(kLedgerVariable)) return;
  for (auto*& slot : line_makers) {
    if (slot == line) return;
    if (slot) continue;
    const bool first = &slot == &line_makers[0];
    slot = line;
    if (first) std::atexit(write_ledger);
    return;
  }
}

}  // namespace rfcsim
