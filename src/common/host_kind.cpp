/*
 * Looks host kinds up in the kHostKinds table by a linear scan, either by enum value or by exact,
 * case-sensitive name.
 */
#include "common/host_kind.h"

namespace kestrovan {

const HostKindTraits& host_kind_traits(HostKind kind) {
  for (const HostKindTraits& traits : kHostKinds) {
    if (traits.kind == kind) return traits;
  }
  // A kind missing from the table falls back to the first row, EXEXML.
  return kHostKinds[0];
}

std::string display_name(HostKind kind) {
  const HostKindTraits& traits = host_kind_traits(kind);
  std::string name(traits.name);
  if (!traits.product.empty()) name += " (" + std::string(traits.product) + ")";
  return name;
}

std::optional<HostKind> parse_host_kind(std::string_view name) {
  for (const HostKindTraits& traits : kHostKinds) {
    if (traits.name == name) return traits.kind;
  }
  return std::nullopt;
}

}  // namespace kestrovan
