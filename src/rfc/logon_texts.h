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
  // User and password as the profile gives them, for an API that takes them
  // unpadded (user and password above are padded for the classic logon).
  std::string plain_user = {}, plain_password = {};
};

}  // namespace kestrovan
