#include "run/check_run.h"

#include <cstdio>

#include "common/field_line.h"
#include "common/version.h"
#include "platform/file_checks.h"
#include "platform/library_header.h"
#include "platform/platform.h"
#include "platform/redirection.h"
#include "profiles/global_listing.h"
#include "profiles/listing_review.h"
#include "profiles/location.h"
#include "profiles/profile_reader.h"
#include "profiles/profile_review.h"
#include "profiles/settings.h"
#include "rfc/connect_string.h"
#include "rfc/logon.h"
#include "rfc/refused_logon.h"
#include "rfc/sap_session.h"
#include "run/check_settings.h"
#include "run/run_state.h"
#include "run/startup.h"
#include "run/system_check.h"

namespace kestrovan {

namespace {

constexpr int kCheckLabelWidth = 19;
constexpr int kExitWouldLogOn = 0;
constexpr int kExitWouldStop = 2;

void line(std::string_view label, std::string_view value) {
  print(format_field_line(label, kCheckLabelWidth, value));
}

// What a run that logs on would still meet, for the result line.
std::vector<std::string> caveats;

// Ends the check: what a run would do, and its exit code.
int verdict(const std::string& stop) {
  if (stop.empty()) {
    std::string but;
    for (const std::string& caveat : caveats) but += (but.empty() ? ", but " : "; ") + caveat;
    line("Result", "a run would log on now" + but);
    return kExitWouldLogOn;
  }
  line("Result", "a run would stop before its logon: " + stop);
  return kExitWouldStop;
}

// Ends the check of a run that would log on and fail.
int verdict_fails(const std::string& reason) {
  line("Result", "a run would fail: " + reason);
  return kExitWouldStop;
}

// A warning line when others than administrators may write to `path`: what
// the sensor reads there steers where the logon and the password go.
void warn_if_writable_by_others(const std::string& path, std::string_view what) {
  std::string reason = platform::writable_by_others(path);
  if (reason.empty()) return;
  line("Warning", path + " (" + std::string(what) + "): " + reason +
                      "; make it writable by administrators only, since what the sensor "
                      "reads there steers the logon and where the password goes");
}

const char* host_kind_name(HostKind host) {
  switch (host) {
    case HostKind::kExexml:
      return "EXEXML (PRTG)";
    case HostKind::kVornelk:
      return "Vornelk";
    case HostKind::kQuendar:
      return "Quendar";
    case HostKind::kMaltheon:
      return "Maltheon";
    case HostKind::kTirvasc:
      return "Tirvasc";
  }
  return "";
}

bool netweaver(const RfcLibraryIdentity& identity) { return identity.api == "netweaver"; }

// What a NetWeaver library is: its API, release and file, and its bitness.
void show_netweaver_library(const RfcLibraryIdentity& identity) {
  line("RFC API", "NetWeaver RFC, " +
                      (identity.release.empty() ? "release unknown" : identity.release) + ", " +
                      identity.file);
  const unsigned bits = platform::library_bits_of_file(identity.file);
  line("Library bitness", bits ? std::to_string(bits) + "-bit" : "unknown");
}

// The real file system, with every place the search looks at recorded.
struct RecordingProbe {
  std::vector<std::string> tried;
  FileProbe probe;

  RecordingProbe() {
    FileProbe real = real_file_probe();
    probe.can_open = [this, real](const std::string& path) {
      bool found = real.can_open(path);
      tried.push_back(path + (found ? " (found)" : " (not found)"));
      return found;
    };
    probe.read_lines = [this, real](const std::string& path, std::size_t max_chars) {
      auto lines = real.read_lines(path, max_chars);
      tried.push_back(path + (lines ? " (read)" : " (not found)"));
      return lines;
    };
  }
};

void show_profile_fields(const ConnectionParameters& p) {
  line("Extcompany", p.extcompany);
  line("Destination", p.destination);
  line("Client", p.client);
  line("User", p.user);
  line("Language", p.language);
  line("Mode", p.mode);
  line("Hostname", p.hostname);
  line("Sysnr", p.sysnr);
  line("Gwhost", p.gwhost);
  line("Gwservice", p.gwservice);
}

// A refused logon remembered for the profile at `profile_path`, as a run
// would find it (read only; a line only when a file is there). Returns the
// message of a run that would stop.
Failure show_refusal(bool retry, const std::string& profile_path,
                     const ConnectionParameters& parameters, const RunOptions& options) {
  if (retry) return std::nullopt;
  std::string file = refusal_file_path(profile_path);
  RefusalLookup lookup =
      look_up_refusal(file, logon_target(parameters, options), parameters.password);
  switch (lookup.what) {
    case Remembered::kNothing:
      return std::nullopt;
    case Remembered::kOtherLogon:
      line("Refused logon", file + ": refused at " + lookup.record.refused_at +
                                " for other credentials or another target; a run logs on and "
                                "deletes the file when SAP accepts the logon");
      return std::nullopt;
    case Remembered::kThisLogon:
      line("Refused logon", file + ": these credentials, refused at " + lookup.record.refused_at);
      break;
    case Remembered::kUnreadable:
      line("Refused logon", file + ": cannot be read");
      break;
  }
  return refusal_stop_message(lookup, file);
}

// One system of a listing: its profile as a global run would take it.
// Returns false when the run would report the system as failed.
bool show_listed_system(const std::string& folder, const std::string& name, bool retry,
                        const RunOptions& options) {
  ConnectionParameters parameters;
  Failure fault;
  if (name.empty() || read_system_profile(folder + name, name, kGlobalRunLineLimit, parameters,
                                          fault) == ProfileRead::kMissing) {
    line("System", name + ": no profile file (counted, not checked)");
    return false;
  }
  line("System", name + (!fault ? ": " + parameters.destination + " on " + parameters.hostname
                                : ": invalid profile, no logon (Rfc Failure)"));
  if (fault) return false;
  if (show_refusal(retry, folder + name, parameters, options)) {
    line("Refused logon", name + ": not logged on, counts as Rfc Failure");
    return false;
  }
  return true;
}

int check_global(RunState& state, bool retry) {
  GlobalListing listing;
  const ListingRequest request = listing_request(state);
  if (std::FILE* file = platform::open_for_reading(state.location.path())) {
    const bool index = request.mode == RunKind::kGlobalItemMode;
    const auto notes = listing_line_notes(file, index, request.sensor_name);
    for (const std::string& note : notes) line("Listing line", note);
    if (!notes.empty()) caveats.push_back("the \"Listing line\" lines add no system");
  }
  if (Failure error = read_global_listing(request, listing)) return verdict(*error);
  line("Item", listing.item);
  unsigned systems = 0, failed = 0;
  while (has_more_profiles(listing)) {
    if (!show_listed_system(state.location.profile_directory, take_profile_name(listing), retry,
                            state.startup.options))
      ++failed;
    ++systems;
  }
  line("Systems", std::to_string(systems));
  if (failed == systems) {
    line("Result", "a run would log on to no system and report " +
                       (systems == 1 ? std::string("it") : "all " + std::to_string(systems)) +
                       " as failed");
    return kExitWouldStop;
  }
  if (failed > 0) {
    caveats.push_back("it would report " + std::to_string(failed) + " of " +
                      std::to_string(systems) + (systems == 1 ? " system" : " systems") +
                      " as failed");
  }
  return verdict("");
}

}  // namespace

int run_check(const std::vector<std::string>& arguments) {
  RunState state;
  Startup& startup = state.startup;
  caveats.clear();
  print(std::string(kProgramName) + " " + std::string(kVersionText) + " - check\n");
  if (auto error = start_up(arguments, platform::local_time_text(), startup)) {
    return verdict(*error);
  }

  std::string settings_file = settings_path(platform::executable_path());
  line("Settings file",
       platform::can_open(settings_file) ? settings_file : "none (" + settings_file + ")");
  Settings settings;
  if (auto error = read_settings(settings)) return verdict(*error);
  state.document.host = settings.host;
  line("Host kind", host_kind_name(settings.host));
  unsigned ignored = 0;
  for (const auto& [label, value] : settings_check_lines(settings_file, ignored))
    line(label, value);
  if (ignored > 0)
    caveats.push_back("without the ignored lines of " + std::string(kSettingsFileName));

  RfcLibraryIdentity identity;
  if (settings.rfc_library.empty()) {
    line("RFC library", "built-in (simulated systems of SapSim.ini)");
  } else {
    std::vector<std::string> searched;
    Failure error = load_rfc_library(settings.rfc_library, false, identity, &searched);
    line("RFC library", settings.rfc_library + (error ? "" : ": loaded, every function found"));
    for (const std::string& place : searched) line("Library searched", place);
    if (error) return verdict(*error);
    if (!identity.file.empty()) line("Loaded from", identity.file);
    if (netweaver(identity)) show_netweaver_library(identity);
  }

  std::string working_directory = platform::current_directory();
  line("Working directory",
       working_directory + (netweaver(identity) ? " (the library's dev_rfc.log goes here)"
                                                : " (Dev_Rfc.Trc goes here)"));
  warn_if_writable_by_others(working_directory.empty() ? "." : working_directory,
                             "working directory");
  const std::string redirection = platform::redirection_note(working_directory);
  if (!redirection.empty()) line("Redirection", redirection);

  RecordingProbe recording;
  auto error =
      locate_profile(startup.profile_argument, startup.options, startup.options.item_mode,
                     settings.host, recording.probe, state.location, platform::kDirSeparator);
  for (const std::string& place : recording.tried) line("Searched", place);
  if (error) return verdict(*error);
  line(is_global_run(state.location.run_kind) ? "Listing" : "Profile", state.location.path());
  if (is_global_run(state.location.run_kind))
    return check_global(state, settings.retry_refused_logon);

  Failure fault;
  const ProfileRead read = read_system_profile(state.location.path(), state.location.profile_name,
                                               kSingleRunLineLimit, state.parameters, fault);
  if (read == ProfileRead::kMissing) {
    return verdict(profile_missing_message(state.location.profile_name));
  }
  show_profile_fields(state.parameters);
  std::vector<std::string> notes;
  if (std::FILE* again = platform::open_for_reading(state.location.path()))
    notes = profile_value_notes(again, kSingleRunLineLimit);
  for (const std::string& note : notes) {
    // A bad password stops the run before the other fields matter.
    if (read != ProfileRead::kUnreadable || note.rfind("Password", 0) == 0)
      line("Profile value", note);
  }
  if (read == ProfileRead::kUnreadable) {
    line("Password", *fault);
    return verdict(*fault);
  }
  line("Password", state.parameters.password.empty() ? "missing" : "stored form valid");
  if (read == ProfileRead::kIncomplete) return verdict(*fault);

  LogonPlan plan = plan_logon(state.parameters, startup.options);
  if (netweaver(identity)) {
    line("Per-destination ini", !plan.ini.empty()
                                    ? plan.ini +
                                          " (its DEST= block read directly; the logon goes through "
                                          "RfcOpenConnection)"
                                    : "none");
    if (!plan.ini.empty()) warn_if_writable_by_others(plan.ini, "per-destination ini");
  } else {
    line("Per-destination ini",
         !plan.ini.empty() ? plan.ini + " (copied to SapRfc.ini; the logon goes through RfcOpenEx)"
                           : "none");
  }
  if (!plan.ini.empty() && !netweaver(identity)) {
    warn_if_writable_by_others(plan.ini, "per-destination ini");
    if (Failure unfit =
            connect_string_fault(state.parameters, state.location.profile_name, plan.ini))
      return verdict(*unfit);
  } else if (plan.ini.empty()) {
    const LogonTexts& logon = plan.texts;
    line("Logon to", logon.cpic ? "gateway " + logon.gwhost + ", service " + logon.gwservice
                                : "host " + logon.hostname + ", system number " +
                                      std::to_string(logon.sysnr) + ", client " + logon.client);
    if (logon.cpic && netweaver(identity)) {
      return verdict("Error 1011: RFC-Open for " + state.parameters.destination +
                     " failed ! - R/2 logons (mode R/2) need the classic RFC library; the "
                     "NetWeaver RFC library has none");
    }
  }
  bool landscape = true;
  if (settings.rfc_library.empty()) {
    landscape = platform::can_open("SapSim.ini");
    line("SapSim.ini", landscape ? "in the working directory"
                                 : "not in the working directory: the built-in library refuses "
                                   "every logon");
    if (landscape) warn_if_writable_by_others("SapSim.ini", "landscape of the built-in library");
  }
  if (Failure stop = show_refusal(settings.retry_refused_logon, state.location.path(),
                                  state.parameters, startup.options)) {
    return verdict(*stop);
  }
  if (!landscape) {
    return verdict_fails("the built-in library reaches no system without SapSim.ini in " +
                         working_directory + " (Error 1011)");
  }
  if (!notes.empty()) caveats.push_back("the logon would likely fail: see \"Profile value\"");
  return verdict("");
}

}  // namespace kestrovan
