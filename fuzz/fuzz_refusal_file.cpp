// The refusal file beside a profile: records only with every field in its
// range and of different users, and records written again read back the
// same.
#include <string>

#include "fuzz_support.h"
#include "profiles/refusal_record.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace kestrovan;
  // A file the parser rejects yields no records, and nothing is checked.
  auto records = parse_refusal_file(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!records) return 0;
  fuzz::check(!records->empty(), "a file without a record");
  for (std::size_t i = 0; i < records->size(); ++i) {
    const RefusalRecord& record = (*records)[i];
    fuzz::check(!record.salt.empty() && record.salt.size() <= kMaxRefusalSaltSize, "salt size");
    fuzz::check(record.digest.size() == kRefusalDigestSize, "digest size");
    fuzz::check(record.iterations >= 1 && record.iterations <= kMaxRefusalDigestIterations,
                "iterations out of range");
    // Every earlier record is compared, so any two records of one user fail, not only neighbours.
    for (std::size_t j = 0; j < i; ++j)
      fuzz::check((*records)[j].user != record.user, "two records of one user");
  }
  // The accepted records, formatted and parsed again, must be accepted and give as many records;
  // the comparison below goes index by index, so their order must survive too.
  auto again = parse_refusal_file(format_refusal_file(*records));
  fuzz::check(again.has_value() && again->size() == records->size(),
              "written records do not read back");
  for (std::size_t i = 0; i < records->size(); ++i) {
    const RefusalRecord& read = (*again)[i];
    const RefusalRecord& record = (*records)[i];
    // Salt, digest and iteration count must come back exactly.
    fuzz::check(read.salt == record.salt && read.digest == record.digest &&
                    read.iterations == record.iterations,
                "digest fields changed on the way through the file");
    // Formatting must write every text the parser accepted, and the refusal time, in a form that
    // reads back unchanged.
    fuzz::check(read.destination == record.destination && read.target == record.target &&
                    read.client == record.client && read.user == record.user &&
                    read.reason == record.reason && read.refused_at == record.refused_at,
                "texts change when written again");
  }
  return 0;
}
