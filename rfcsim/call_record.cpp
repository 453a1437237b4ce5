#include "call_record.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace rfcsim {

namespace {

struct CallRecord {
  std::mutex guard;
  std::FILE* file = nullptr;  // opened at the first line, never closed
  bool opened = false;
};

// Never destroyed: a thread may record a call while another ends the process.
CallRecord& call_record() {
  static CallRecord* instance = new CallRecord;
  return *instance;
}

const char* record_path() {
  static const char* path = std::getenv(kCallRecordVariable);
  return path;
}

}  // namespace

bool calls_recorded() { return record_path() != nullptr; }

void record_call(const std::string& line) {
  if (!calls_recorded()) return;
  CallRecord& record = call_record();
  std::lock_guard<std::mutex> lock(record.guard);
  if (!record.opened) {
    record.opened = true;
    record.file = std::fopen(record_path(), "ab");
  }
  if (!record.file) return;
  std::fwrite(line.data(), 1, line.size(), record.file);
  std::fputc('\n', record.file);
  std::fflush(record.file);
}

}  // namespace rfcsim
