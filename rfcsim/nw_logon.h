// How the NetWeaver front finds the system a logon's parameters name, and
// what it answers when it cannot (no round trip is made then):
//
//  - direct: ASHOST and SYSNR (two digits), the system with that host and
//    number;
//  - load balancing: MSHOST (MSSERV optional), R3NAME or SYSID (the
//    section's name) and GROUP (default PUBLIC, the system's `group`);
//  - SNC_MODE=1: SNC_PARTNERNAME and an absolute SNC_LIB are needed; user
//    and password are then not asked for.
//
// Parameter names are matched without regard to case (the last of a name
// wins); SAPROUTER, SNC_QOP, SNC_MYNAME, LANG, TRACE and the round-trip
// optimisation are accepted.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "landscape.h"
#include "nwrfc_api.h"

namespace rfcsim::nw {

// Logon parameters: names upper case, values as given (UTF-8).
using Parameters = std::map<std::string, std::string>;

struct Refusal {
  nwrfc::RFC_RC code = nwrfc::RFC_OK;
  nwrfc::RFC_ERROR_GROUP group = nwrfc::ERROR_GROUP_OK;
  std::string key;
  std::string message;
};

struct Target {
  const SimSystem* system = nullptr;  // null: `refusal` says why
  Refusal refusal;
  bool snc = false;
};

// `landscape` null: no SapSim.ini was found.
Target find_target(const Landscape* landscape, const Parameters& parameters);

// Whether the system accepts the logon's client and credentials.
bool credentials_accepted(const SimSystem& system, const Parameters& parameters, bool snc);

// A network failure as the vendor's library describes it: several lines,
// starting with a line end, the one saying what happened "ERROR       ...".
Refusal network_failure(const std::string& what);

// The refusal of a logon's credentials.
Refusal logon_refusal();

}  // namespace rfcsim::nw
