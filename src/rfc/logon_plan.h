// The logon of one SAP system, decided once before anything logs on: where
// it goes, with which credentials, the per-destination file as it was read,
// and any reason the logon cannot be made. Every later step reads this one
// value: the refusal memory keys on its target and credentials, the bound
// library reviews it (RfcLibrary::review in rfc/sap_session.h) and a session
// carries it out (SapSession::log_on), and --check prints it. Nothing derives
// a target a second time.
//
// Where the logon goes, the first that applies:
//  - through the per-destination file "SapRfc." + destination when the
//    working directory holds one that can be opened: read whole once, UTF-16
//    turned into UTF-8; a file beyond kPerDestinationFileLimit is not read,
//    and the plan fails;
//  - mode "R/2": through the gateway (Gwhost, Gwservice);
//  - any other mode: to the host and system number (the profile's gateway
//    fields come along for the classic library).
// ",HOST=name" and ",NO=nn" in the options override the host name and the
// system number (value up to the next blank or comma; empty: no host, 0).
//
// Who logs on: the profile's user and password, or, with credentials from
// PRTG (profiles/prtg_credentials.h), PRTG's user and password for every
// plan of the run. The plan then fails when they cannot be used (Error 1112,
// 1113) or when the profile has a User line that names another user (Error
// 1111); a Password line of the profile is not used.
//
// A profile's password is held here and nowhere else once the plan is made:
// it travels from the profile into the plan and from the plan into the
// session that logs on. PRTG's password is held by the run's credentials
// and copied into each plan.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/run_options.h"
#include "profiles/connection_parameters.h"
#include "profiles/prtg_credentials.h"

namespace kestrovan {

inline constexpr std::string_view kPerDestinationPrefix = "SapRfc.";
// SAP GUI's saprfc.ini may hold many destinations; no real one comes near.
inline constexpr std::size_t kPerDestinationFileLimit = std::size_t{16} << 20;

// A per-destination file as the plan read it.
struct DestinationFile {
  std::string name;
  std::string content;
};

enum class LogonRoute { kHost, kGateway, kDestinationFile };

struct LogonPlan {
  std::string profile_name;  // names the profile in messages
  LogonRoute route = LogonRoute::kHost;
  // Who logs on, as the profile gives it (user upper-cased, nothing padded);
  // user and password as `credentials` says.
  std::string destination, client, user, password, language;
  CredentialSource credentials = CredentialSource::kProfile;
  // Where: the host and system number after the options' overrides, and the
  // profile's gateway fields.
  std::string hostname, gwhost, gwservice;
  int sysnr = 0;
  DestinationFile file;  // route kDestinationFile
  // Set when the logon cannot be made at all: the run stops before it with
  // this message.
  Failure failure;
};

// Plans the logon of the profile `profile_name`, whose fields `parameters`
// holds, with the run's `credentials`. Takes the password out of
// `parameters`: from here on the plan holds it (or PRTG's). Reads the
// per-destination file, if any, from the working directory.
LogonPlan plan_logon(ConnectionParameters& parameters, const RunOptions& options,
                     const std::string& profile_name, const PrtgCredentials& credentials = {});

// Where the plan's user and password come from, as --check and the messages
// name them: "" for the profile, else the variable ("prtg_windowsuser").
std::string_view plan_user_variable(const LogonPlan& plan);
std::string_view plan_password_variable(const LogonPlan& plan);

// "SapRfc." + destination, or empty when the destination is no plain file
// name (holds a folder separator, a colon or ".."), so that a profile cannot
// make the sensor read a file from elsewhere, and when the name would be a
// file the classic library's logon writes itself, SapRfc.ini or SapRfc.lck
// ("ini" or "lck" in any letter case, also with trailing dots or blanks,
// which Windows drops from file names).
std::string per_destination_ini_name(std::string_view destination);

// What a logon goes to and with whom, as the refusal memory records it; each
// field one line, control characters as "?". The target reads "host H,
// system number N", "gateway G, service S" or "file SapRfc.D", as records
// written by every release of the sensor have it.
struct LogonTarget {
  std::string destination, target, client, user;
  bool operator==(const LogonTarget&) const = default;
};
LogonTarget logon_target(const LogonPlan& plan);

// The system number as the NetWeaver logon gets it: at least two digits
// ("00" for 0).
std::string system_number_text(int sysnr);

// Where the logon goes, for --check: "host H, system number NN, client C"
// (two digits, as the NetWeaver logon gets it), "gateway G, service S", or
// the per-destination file's name.
std::string plan_destination_text(const LogonPlan& plan);

}  // namespace kestrovan
