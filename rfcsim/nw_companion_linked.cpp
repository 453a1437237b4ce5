#include "nw_companion.h"

// Of nwrfcsim_ucum, which this build is linked against: null when it could
// load its own companion, else that companion's file name.
extern "C" const char* nwrfcsim_ucum_load_icu();

namespace rfcsim::nw {

const char* companion_failure() { return nwrfcsim_ucum_load_icu(); }

}  // namespace rfcsim::nw
