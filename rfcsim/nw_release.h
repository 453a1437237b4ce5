// The release the NetWeaver front reports (RfcGetVersion) and what depends
// on it: "750 Patch Level 18" by default, another by the `[library]` line
// `version = 750 Patch Level 12` ("720 Patch Level 5" for 7.20).
#pragma once

#include <string>

#include "nwrfc_api.h"

namespace rfcsim::nw {

struct Release {
  std::string text;    // "750 Patch Level 18"
  unsigned major = 0;  // 7500 for 7.50
  unsigned minor = 0;
  unsigned patch = 0;
  bool before_pl13 = false;    // logons and first lookups must not overlap
  bool old_error_log = false;  // before 7.50 PL6: dev_rfc.trc
};

// `line` empty or not understood: the default release.
Release parse_release(const std::string& line);

// The release's text as a zero-terminated UTF-16 text that lives as long as
// the process.
const nwrfc::SAP_UC* release_text(const Release& release);

}  // namespace rfcsim::nw
