// The refusal file beside a profile: a record only with every field in its
// range, and a record written again reads back the same.
#include <string>

#include "fuzz_support.h"
#include "profiles/refusal_record.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace kestrovan;
  auto record = parse_refusal_file(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!record) return 0;
  fuzz::check(!record->salt.empty() && record->salt.size() <= kMaxRefusalSaltSize, "salt size");
  fuzz::check(record->digest.size() == kRefusalDigestSize, "digest size");
  fuzz::check(record->iterations >= 1 && record->iterations <= kMaxRefusalDigestIterations,
              "iterations out of range");
  auto again = parse_refusal_file(format_refusal_file(*record));
  fuzz::check(again.has_value(), "a written record does not read back");
  fuzz::check(again->salt == record->salt && again->digest == record->digest &&
                  again->iterations == record->iterations,
              "digest fields changed on the way through the file");
  // Written once, the texts are on one line each and stay as they are.
  auto third = parse_refusal_file(format_refusal_file(*again));
  fuzz::check(third && third->destination == again->destination && third->target == again->target &&
                  third->client == again->client && third->user == again->user &&
                  third->reason == again->reason && third->refused_at == again->refused_at,
              "texts change when written again");
  return 0;
}
