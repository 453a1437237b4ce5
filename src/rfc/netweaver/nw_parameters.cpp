/*
 * Builds the name and value pairs a NetWeaver logon opens with from a logon plan. A host route
 * passes the host, the system number and the profile's credentials. A destination-file route finds
 * the DEST block in the file text read at planning time, passes only the keys its type allows plus
 * the shared keys, and then the credentials. A gateway route is refused, and so is a block that is
 * missing or has a relative SNC_LIB; a refusal comes back as its message text.
 */
#include "rfc/netweaver/nw_parameters.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <string_view>

#include "common/text.h"
#include "platform/file_checks.h"

namespace kestrovan {

namespace {

// Added with the value "1" to every logon the builder does not refuse.
constexpr std::string_view kRoundTripOptimization = "USE_REPOSITORY_ROUNDTRIP_OPTIMIZATION";

// The keys a block passes on, by its type; the shared ones for every type.
constexpr std::string_view kTypeAKeys[] = {"ASHOST", "SYSNR"};
constexpr std::string_view kTypeBKeys[] = {"MSHOST", "R3NAME", "GROUP", "MSSERV"};
constexpr std::string_view kSharedKeys[] = {"SAPROUTER", "SNC_MODE",   "SNC_PARTNERNAME",
                                            "SNC_QOP",   "SNC_MYNAME", "SNC_LIB"};

void add(LogonParameters& parameters, std::string_view name, const std::string& value) {
  // Empty values are skipped, so an empty password or language adds no key at all.
  if (!value.empty()) parameters.emplace_back(std::string(name), value);
}

void add_profile_credentials(const LogonPlan& plan, LogonParameters& parameters) {
  add(parameters, "CLIENT", plan.client);
  add(parameters, "USER", plan.user);
  add(parameters, "PASSWD", plan.password);
  add(parameters, "LANG", plan.language);
  add(parameters, kRoundTripOptimization, "1");
}

// The block of `destination` in `content`, keys upper case; false when the
// file has none.
bool find_block(std::string_view content, std::string_view destination,
                std::map<std::string, std::string>& block) {
  bool found = false, inside = false;
  content = without_bom(content);
  while (!content.empty()) {
    std::string_view line = trim_blanks(take_line(content));
    std::size_t equals = line.find('=');
    // Blank lines, comment lines starting with #, ; or *, and lines without "=" are skipped.
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '*' ||
        equals == std::string_view::npos) {
      continue;
    }
    std::string key = to_upper(trim_blanks(line.substr(0, equals)));
    std::string_view value = trim_blanks(line.substr(equals + 1));
    if (key == "DEST") {
      // A later DEST line ends the matched block; DEST lines before the match only switch reading
      // on or off. The name is compared ignoring case, so DEST=bin matches BIN.
      if (found) return true;  // the block ends at the next one
      inside = found = equals_ignoring_case(value, destination);
      continue;
    }
    // When a key repeats within the block, try_emplace keeps its first value.
    if (inside) block.try_emplace(key, std::string(value));
  }
  return found;
}

LogonRefusal host_logon_parameters(const LogonPlan& plan, LogonParameters& parameters) {
  add(parameters, "ASHOST", plan.hostname);
  add(parameters, "SYSNR", system_number_text(plan.sysnr));
  add_profile_credentials(plan, parameters);
  return std::nullopt;
}

LogonRefusal destination_logon_parameters(const LogonPlan& plan, LogonParameters& parameters) {
  const DestinationFile& file = plan.file;
  std::map<std::string, std::string> block;
  if (!find_block(file.content, plan.destination, block)) {
    return file.name + " has no block DEST=" + plan.destination;
  }
  auto snc_lib = block.find("SNC_LIB");
  if (snc_lib != block.end() && !platform::is_absolute_path(snc_lib->second)) {
    return "SNC_LIB in " + file.name + " must be an absolute path";
  }
  auto type = block.find("TYPE");
  // Only TYPE=B, in either case, selects the message-server keys; a missing TYPE or any other
  // value takes the host keys.
  const bool message_server = type != block.end() && equals_ignoring_case(type->second, "B");
  auto pass = [&](std::string_view key) {
    auto entry = block.find(std::string(key));
    if (entry != block.end()) add(parameters, key, entry->second);
  };
  // For example, a block with TYPE=A, ASHOST, SYSNR and MSHOST passes ASHOST and SYSNR and drops
  // MSHOST.
  if (message_server) {
    for (std::string_view key : kTypeBKeys) pass(key);
  } else {
    for (std::string_view key : kTypeAKeys) pass(key);
  }
  for (std::string_view key : kSharedKeys) pass(key);
  add_profile_credentials(plan, parameters);
  return std::nullopt;
}

}  // namespace

LogonRefusal netweaver_logon_parameters(const LogonPlan& plan, LogonParameters& parameters) {
  // Cleared first, so repeated calls do not pile up pairs; every refusal returns before anything
  // is added, which leaves the list empty.
  parameters.clear();
  switch (plan.route) {
    case LogonRoute::kGateway:
      return "R/2 logons (mode R/2) need the classic RFC library; the NetWeaver RFC library has "
             "none";
    case LogonRoute::kDestinationFile:
      return destination_logon_parameters(plan, parameters);
    case LogonRoute::kHost:
      break;
  }
  return host_logon_parameters(plan, parameters);
}

}  // namespace kestrovan
