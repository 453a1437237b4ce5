/*
 * Checks a logon's parameters and finds the simulated system they reach, or builds the refusal the
 * library gives when it cannot. find_target runs parameter_refusal first and calls reach_system
 * only if no refusal came back. Either way it copies the SNC flag into the Target. For a found
 * system, credentials_accepted is asked separately with that flag. Every Refusal carries code,
 * group, key and message; network_failure builds the multi-line communication failure text,
 * stamped with the local time.
 */
#include "nw_logon.h"

#include <cstdio>
#include <optional>

#include "sim_support.h"

namespace rfcsim::nw {

namespace {

constexpr const char* kLandscapeFile = "SapSim.ini";

// An absent name and an empty value both give "", so every check below treats them alike. The
// lookup is exact, so the keys must already be upper case.
std::string value_of(const Parameters& parameters, const char* name) {
  auto found = parameters.find(name);
  return found == parameters.end() ? "" : found->second;
}

Refusal invalid_parameter(const std::string& message) {
  return {nwrfc::RFC_INVALID_PARAMETER, nwrfc::ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE,
          "RFC_INVALID_PARAMETER", message};
}

// Exactly two ASCII digits: "00" and "07" pass, while "7", "7a" and "007" fail. reach_system reads
// both characters without checking, relying on this test.
bool two_digits(const std::string& text) {
  return text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9';
}

// "/lib/x.so", "C:\x.dll", "C:/x.dll" or "\\server\share\x.dll".
bool absolute_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return true;
  // A drive letter must be followed by a slash or backslash, so "C:x.dll" counts as relative.
  if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
  // rfind at position 0 only tests the prefix, so this is true only for a text that starts with
  // two backslashes.
  return path.rfind("\\\\", 0) == 0;
}

}  // namespace

Refusal network_failure(const std::string& what) {
  SimTime now = local_time();
  char time[32];
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return {nwrfc::RFC_COMMUNICATION_FAILURE, nwrfc::ERROR_GROUP_COMMUNICATION_FAILURE,
          "RFC_COMMUNICATION_FAILURE",
          "\nLOCATION    CPIC (TCP/IP) on local host with Unicode\n"
          "ERROR       " +
              what + "\nTIME        " + time +
              "\nRELEASE     753\nCOMPONENT   NI (network interface)\nVERSION     40\n"
              "RC          -10\nMODULE      nixxi.cpp\nLINE        3286\n"
              "DETAIL      NiPConnect2\nSYSTEM CALL connect\nERRNO       111\n"
              "ERRNO TEXT  Connection refused\nCOUNTER     1"};
}

Refusal logon_refusal() {
  return {nwrfc::RFC_LOGON_FAILURE, nwrfc::ERROR_GROUP_LOGON_FAILURE, "RFC_LOGON_FAILURE",
          "Name or password is incorrect (repeat logon)"};
}

namespace {

// What the library refuses in the parameters before it reaches out: a
// missing or malformed one, SNC without a partner or with a relative
// library. Sets `snc` when SNC is asked for.
std::optional<Refusal> parameter_refusal(const Parameters& parameters, bool& snc) {
  std::string ashost = value_of(parameters, "ASHOST");
  std::string sysnr = value_of(parameters, "SYSNR");
  // The checks run in order: a host, then SYSNR for a direct logon only, then a system id for load
  // balancing only. SNC is checked last, so a host error is reported before any SNC error.
  if (ashost.empty() && value_of(parameters, "MSHOST").empty())
    return invalid_parameter("Parameter ASHOST, GWHOST, MSHOST or SERVER_PORT is missing.");
  if (!ashost.empty() && !two_digits(sysnr))
    return invalid_parameter("Parameter SYSNR must be two digits: '" + sysnr + "'");
  if (ashost.empty() && value_of(parameters, "R3NAME").empty() &&
      value_of(parameters, "SYSID").empty())
    return invalid_parameter("Parameter R3NAME or SYSID is missing.");
  // Only exactly "1" turns SNC on. `snc` is set before the SNC checks, so an SNC refusal still
  // reports snc true; an earlier refusal leaves it false.
  snc = value_of(parameters, "SNC_MODE") == "1";
  if (!snc) return std::nullopt;
  if (value_of(parameters, "SNC_PARTNERNAME").empty())
    return invalid_parameter("Parameter SNC_PARTNERNAME is missing.");
  std::string library = value_of(parameters, "SNC_LIB");
  // An empty SNC_LIB is not absolute, so a missing library is refused here too.
  if (!absolute_path(library)) {
    return Refusal{nwrfc::RFC_EXTERNAL_FAILURE, nwrfc::ERROR_GROUP_EXTERNAL_RUNTIME_FAILURE,
                   "RFC_EXTERNAL_FAILURE",
                   "SNC library '" + library +
                       "' could not be loaded: SNC_LIB must name it by an absolute path"};
  }
  return std::nullopt;
}

// The system the parameters reach in `landscape`, and the partner text of
// the network messages; a refusal when none answers.
Target reach_system(const Landscape* landscape, const Parameters& parameters) {
  Target target;
  std::string ashost = value_of(parameters, "ASHOST");
  std::string mshost = value_of(parameters, "MSHOST");
  std::string sysnr = value_of(parameters, "SYSNR");
  std::string system_id = value_of(parameters, "R3NAME");
  if (system_id.empty()) system_id = value_of(parameters, "SYSID");
  std::string partner;
  if (!ashost.empty()) {
    // Direct partner text: ASHOST=app1 and SYSNR=00 give "app1:3300".
    partner = ashost + ":33" + sysnr;
  } else {
    std::string service = value_of(parameters, "MSSERV");
    // Without MSSERV the service defaults to "sapms" plus the system id: MSHOST=ms1 and R3NAME=PRD
    // give "ms1:sapmsPRD".
    partner = mshost + ":" + (service.empty() ? "sapms" + system_id : service);
  }
  // Without a landscape, every logon that passed the parameter checks fails as a network failure,
  // not as a parameter error.
  if (!landscape) {
    target.refusal =
        network_failure(std::string("no ") + kLandscapeFile +
                        " found; RfcLibrary= in Kestrovan.ini selects SAP's RFC library");
    return target;
  }
  // Both digits are safe to read because parameter_refusal required two_digits whenever ASHOST is
  // set; "07" gives 0*10+7 = 7.
  const SimSystem* system =
      !ashost.empty() ? find_by_host(*landscape, ashost, (sysnr[0] - '0') * 10 + (sysnr[1] - '0'))
                      : find_by_message_server(*landscape, mshost, system_id);
  if (!system) {
    target.refusal = network_failure("partner '" + partner + "' not reached");
    return target;
  }
  // Only load-balancing logons check the group. The comparison ignores case and an absent GROUP
  // means PUBLIC, so "public" matches a system whose group is "PUBLIC".
  if (ashost.empty()) {
    std::string group = value_of(parameters, "GROUP");
    if (group.empty()) group = "PUBLIC";
    if (to_upper(group) != to_upper(system->group)) {
      target.refusal = network_failure("logon group '" + group + "' of " + system->name +
                                       " not found at message server '" + partner + "'");
      return target;
    }
  }
  target.system = system;
  return target;
}

}  // namespace

// `system` stays null whenever `refusal` is set, because both helpers return before assigning it
// on failure.
Target find_target(const Landscape* landscape, const Parameters& parameters) {
  bool snc = false;
  if (std::optional<Refusal> refusal = parameter_refusal(parameters, snc)) {
    Target target;
    target.snc = snc;
    target.refusal = *refusal;
    return target;
  }
  Target target = reach_system(landscape, parameters);
  target.snc = snc;
  return target;
}

bool credentials_accepted(const SimSystem& system, const Parameters& parameters, bool snc) {
  // A system marked fail_logon refuses every logon. The client must match exactly, and it is
  // checked for SNC logons too.
  if (system.fail_logon || value_of(parameters, "CLIENT") != system.client) return false;
  if (snc) return true;  // the SNC identity replaces user and password
  // The user is compared without regard to case; the password must match exactly.
  return to_upper(value_of(parameters, "USER")) == to_upper(system.user) &&
         value_of(parameters, "PASSWD") == system.passwd;
}

}  // namespace rfcsim::nw
