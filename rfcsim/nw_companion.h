// The companions of the NetWeaver front's companion build, as the vendor's
// library has them: nwrfcsim_ucum, linked (like libsapucum), which loads
// nwrfcsim_icu by bare file name at the first logon (like ICU).
#pragma once

namespace rfcsim::nw {

// Null when the companions serve; else the file name of the one that could
// not be loaded. The plain build has no companions and never fails.
const char* companion_failure();

}  // namespace rfcsim::nw
