/*
 * Builds the one LogonPlan a logon follows and derives the texts that name it. plan_logon copies
 * the profile's fields, moves the password out of the parameters and applies the option overrides.
 * It then picks a route and, when a per-destination file opens, reads it whole into the plan,
 * letting credential failures replace any read failure. logon_target and plan_destination_text
 * render the chosen route for the refusal memory and for --check, and per_destination_ini_name
 * limits which names may be read.
 */
#include "rfc/logon_plan.h"

#include <cstdio>
#include <utility>

#include "common/text.h"
#include "common/text_encoding.h"
#include "platform/platform.h"
#include "platform/whole_file.h"

namespace kestrovan {

namespace {

// Longer than any int's text.
constexpr std::size_t kSysnrTextLimit = 16;

// True when "SapRfc." + destination names a file the classic library's
// logon writes itself, SapRfc.ini or the lock file SapRfc.lck: "ini" or
// "lck" in any letter case, with any trailing dots and blanks (Windows drops
// them from file names).
bool names_own_file(std::string_view destination) {
  // Trailing dots and blanks are dropped first, so "ini. " and "Lck.." match as well as "INI".
  while (!destination.empty() && (destination.back() == '.' || destination.back() == ' '))
    destination.remove_suffix(1);
  const std::string name = to_upper(destination);
  // Only an exact match counts: "ini2" or "x.ini" name other files and stay allowed.
  return name == "INI" || name == "LCK";
}

// Reads the per-destination file `source` (which it closes) into `file`,
// UTF-16 turned into UTF-8 (the libraries read it as 8-bit text).
Failure read_destination_file(std::FILE* source, DestinationFile& file) {
  // The limit is 16 << 20 bytes, 16 MiB; a larger file gives kTooLarge and Error 1064.
  const platform::WholeRead read =
      platform::read_rest_within(source, kPerDestinationFileLimit, file.content);
  // The stream is closed on every outcome before the result is judged, so the caller must not
  // close it again.
  std::fclose(source);
  if (read == platform::WholeRead::kTooLarge) {
    return "Error 1064: " + file.name + " cannot be read (larger than " +
           platform::size_limit_text(kPerDestinationFileLimit) + "); no logon through it...";
  }
  if (read != platform::WholeRead::kRead) {
    return "Error 1064: " + file.name + " cannot be read (a read error); no logon through it...";
  }
  const TextEncoding encoding = encoding_of(file.content);
  if (encoding == TextEncoding::kUtf16Little || encoding == TextEncoding::kUtf16Big)
    file.content = decoded_text(file.content);
  return std::nullopt;
}

}  // namespace

LogonPlan plan_logon(ConnectionParameters& parameters, const RunOptions& options,
                     const std::string& profile_name, const PrtgCredentials& credentials) {
  LogonPlan plan;
  plan.profile_name = profile_name;
  plan.destination = parameters.destination;
  plan.client = parameters.client;
  plan.user = parameters.user;
  // std::exchange leaves the password in `parameters` empty, so after this call only the plan
  // holds it.
  plan.password = std::exchange(parameters.password, {});
  plan.credentials = credentials.source;
  // With PRTG credentials both user and password come from them, and the profile password taken
  // above is overwritten.
  if (!credentials.from_profile()) {
    plan.user = credentials.user;
    plan.password = credentials.password;
  }
  plan.language = parameters.language;
  plan.hostname = options.host_override ? options.host : parameters.hostname;
  plan.sysnr = parse_leading_int(options.sysnr_override ? options.sysnr : parameters.sysnr);
  plan.gwhost = parameters.gwhost;
  plan.gwservice = parameters.gwservice;
  // Gateway or host is decided first; an openable per-destination file below replaces either
  // route.
  plan.route = parameters.mode == "R/2" ? LogonRoute::kGateway : LogonRoute::kHost;
  const std::string ini = per_destination_ini_name(parameters.destination);
  // A name that per_destination_ini_name rejects, or a file that does not open, leaves the host or
  // gateway route in place.
  if (std::FILE* source = ini.empty() ? nullptr : platform::open_for_reading(ini)) {
    plan.route = LogonRoute::kDestinationFile;
    plan.file.name = ini;
    // A read failure is stored, not returned early, so the credential check below can still
    // replace it.
    plan.failure = read_destination_file(source, plan.file);
  }
  // Credentials that cannot serve this logon stop it before anything else.
  if (Failure unusable = credentials.failure
                             ? credentials.failure
                             : user_mismatch(credentials, parameters.user, profile_name)) {
    plan.failure = std::move(unusable);
  }
  return plan;
}

std::string_view plan_user_variable(const LogonPlan& plan) {
  // An empty view stands for the profile as the source.
  if (plan.credentials == CredentialSource::kProfile) return {};
  return credential_variables(plan.credentials).user;
}

std::string_view plan_password_variable(const LogonPlan& plan) {
  if (plan.credentials == CredentialSource::kProfile) return {};
  return credential_variables(plan.credentials).password;
}

std::string per_destination_ini_name(std::string_view destination) {
  // Rejects separators, colons and ".." anywhere: "BIN" gives "SapRfc.BIN", while "../x", "C:x"
  // and "ini." give an empty name.
  if (destination.empty() || destination.find_first_of("\\/:") != std::string_view::npos ||
      destination.find("..") != std::string_view::npos || names_own_file(destination)) {
    return {};
  }
  return std::string(kPerDestinationPrefix) + std::string(destination);
}

LogonTarget logon_target(const LogonPlan& plan) {
  LogonTarget target;
  target.destination = replace_control_characters(plan.destination);
  target.client = replace_control_characters(plan.client);
  target.user = replace_control_characters(plan.user);
  switch (plan.route) {
    case LogonRoute::kDestinationFile:
      target.target = "file " + plan.file.name;
      break;
    case LogonRoute::kGateway:
      target.target = "gateway " + plan.gwhost + ", service " + plan.gwservice;
      break;
    case LogonRoute::kHost:
      // The record uses the plain number, so sysnr 0 gives "system number 0", unlike the two-digit
      // form in plan_destination_text.
      target.target = "host " + plan.hostname + ", system number " + std::to_string(plan.sysnr);
      break;
  }
  // The joined text is cleaned again because the host, gateway and file names inside it come from
  // the profile and options.
  target.target = replace_control_characters(target.target);
  return target;
}

std::string system_number_text(int sysnr) {
  char text[kSysnrTextLimit];
  // snprintf pads to at least two digits within the buffer: 5 gives "05", 123 gives "123" and -1
  // gives "-1".
  std::snprintf(text, sizeof text, "%02d", sysnr);
  return text;
}

std::string plan_destination_text(const LogonPlan& plan) {
  switch (plan.route) {
    case LogonRoute::kDestinationFile:
      return plan.file.name;
    case LogonRoute::kGateway:
      return "gateway " + plan.gwhost + ", service " + plan.gwservice;
    case LogonRoute::kHost:
      break;
  }
  // Only the host text carries the client: host "sap1", sysnr 0 and client "100" give "host sap1,
  // system number 00, client 100".
  return "host " + plan.hostname + ", system number " + system_number_text(plan.sysnr) +
         ", client " + plan.client;
}

}  // namespace kestrovan
