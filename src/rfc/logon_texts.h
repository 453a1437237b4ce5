// What a logon through logon options passes, as the logon layer computes it
// from the profile and the ",HOST=" and ",NO=" options (rfc/logon.h); every
// RFC API's session logs on with these texts.
#pragma once

#include <string>

namespace kestrovan {

struct LogonTexts {
  std::string destination, client, user, password, language;
  std::string hostname, gwhost, gwservice;
  int sysnr = 0;
  bool cpic = false;  // through a gateway (mode "R/2"), not to a host
};

}  // namespace kestrovan
