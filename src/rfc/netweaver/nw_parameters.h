// The logon parameters of a NetWeaver logon, as names and values in the
// sensor's 8-bit texts (the session converts them to UTF-16), made from a
// logon plan (rfc/logon_plan.h):
//
//  - to a host: ASHOST, SYSNR (two digits), CLIENT, USER, PASSWD, LANG from
//    the plan; an empty value is left out, so that the library names what is
//    missing. A logon through a gateway (mode "R/2", a CPI-C logon) has no
//    NetWeaver equivalent and is refused.
//  - through a per-destination file: the block "DEST=<destination>" of the
//    file (name without regard to case, up to the next DEST= line): TYPE=A
//    gives ASHOST and SYSNR, TYPE=B MSHOST, R3NAME, GROUP and MSSERV; any
//    type SAPROUTER and the SNC_ lines; the profile adds client, user,
//    password and language. SNC_LIB must be an absolute path on the system
//    the sensor runs on (platform/file_checks.h): a relative one would be
//    loaded from the working directory.
// Both ask for one round trip per interface lookup
// (USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION=1).
// A refusal is the text of the hint that says why no logon is tried.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rfc/logon_plan.h"

namespace kestrovan {

using LogonParameters = std::vector<std::pair<std::string, std::string>>;
using LogonRefusal = std::optional<std::string>;

// The parameters of the plan's logon; the refusal when this library cannot
// carry it.
LogonRefusal netweaver_logon_parameters(const LogonPlan& plan, LogonParameters& parameters);

}  // namespace kestrovan
