#include "rfc/classic/trace_hint.h"

#include <cstdio>

#include "common/secret_text.h"
#include "common/text.h"
#include "platform/file_checks.h"
#include "platform/line_reader.h"

namespace kestrovan {

std::string trace_hint(const std::string& path, const std::vector<std::string>& passwords) {
  // What a link or a second name at the trace file's name leads to is not
  // read: it could carry any file's lines into the document.
  std::FILE* file = platform::open_plain_file_for_reading(path);
  if (!file) return " - Look for Trace-File";
  std::string found;
  std::string line;
  while (platform::read_line(file, kTraceLineLimit, line)) {
    line.resize(until_nul(line).size());
    if (line.rfind("**** ERROR ", 0) == 0) found.clear();
    if (line.rfind("ERROR ", 0) == 0) found = line.size() > 12 ? line.substr(12) : "";
    if (line.size() >= 15 && line.compare(7, 8, "======> ") == 0) found = line.substr(15);
  }
  std::fclose(file);
  if (found.empty()) return " - Please Check Trace-File !";
  for (const std::string& password : passwords) found = withheld_if_secret(found, password);
  return " - " + found;
}

}  // namespace kestrovan
