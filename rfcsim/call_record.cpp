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

// The record's file: from the environment, or set by a test.
struct RecordPath {
  bool overridden = false;
  std::string path;
};
RecordPath& override_path() {
  static RecordPath* instance = new RecordPath;
  return *instance;
}

// Never destroyed: a thread may record a call while another ends the process.
CallRecord& call_record() {
  static CallRecord* instance = new CallRecord;
  return *instance;
}

const char* record_path() {
  static const char* path = std::getenv(kCallRecordVariable);
  const RecordPath& set = override_path();
  if (set.overridden) return set.path.empty() ? nullptr : set.path.c_str();
  return path;
}

}  // namespace

void record_calls_to(const std::string& path) {
  CallRecord& record = call_record();
  std::lock_guard<std::mutex> lock(record.guard);
  if (record.file) std::fclose(record.file);
  record.file = nullptr;
  record.opened = false;
  override_path().overridden = true;
  override_path().path = path;
}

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
