/*
 * The plain build's companion check: there is nothing to load, so it never fails.
 */
#include "nw_companion.h"

namespace rfcsim::nw {

const char* companion_failure() { return nullptr; }

}  // namespace rfcsim::nw
