/*
 * Walks through what a run would do, in a run's own order, and prints a line for each step instead
 * of logging on. The steps are start-up, settings, PRTG credentials, library choice and loading,
 * working directory, and profile search, followed by the listing or profile check. A step that
 * fails ends the check at once through verdict(), with its message as the stop. RunState is filled
 * as a run fills it, so check_listing and check_profile see the same state a run would.
 */
#include "run/check_run.h"

#include "common/version.h"
#include "platform/library_header.h"
#include "platform/platform.h"
#include "platform/redirection.h"
#include "platform/shared_library.h"
#include "profiles/location.h"
#include "profiles/settings.h"
#include "rfc/sap_session.h"
#include "run/check_library.h"
#include "run/check_report.h"
#include "run/check_settings.h"
#include "run/check_system.h"
#include "run/run_state.h"
#include "run/startup.h"

namespace kestrovan {

namespace {

// The real file system, with every place the search looks at recorded.
struct RecordingProbe {
  std::vector<std::string> tried;
  FileProbe probe;

  // Both lambdas capture this, so a RecordingProbe must stay where it was built. A copy's probe
  // would still append to the original's tried.
  RecordingProbe() {
    FileProbe real = real_file_probe();
    probe.can_open = [this, real](const std::string& path) {
      bool found = real.can_open(path);
      // Each look is recorded with its outcome, for example "x/SapRfc.ini (not found)".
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

// The settings file, its host kind and the lines a run ignores.
Failure show_settings(CheckReport& report, Settings& settings) {
  const std::string file = settings_path(platform::executable_path());
  // The file is shown before it is read; "none (path)" says where a settings file would be looked
  // for.
  report.line("Settings file", platform::can_open(file) ? file : "none (" + file + ")");
  if (Failure error = read_settings(settings)) return error;
  report.line("Host kind", display_name(settings.host));
  // A credentials line appears only when the user and password come from PRTG rather than the
  // profile.
  if (settings.credentials != CredentialSource::kProfile) {
    const CredentialVariables variables = credential_variables(settings.credentials);
    report.line("Credentials", std::string(credential_source_name(settings.credentials)) +
                                   ": user and password from PRTG (" + std::string(variables.user) +
                                   ", " + std::string(variables.password) + ")");
  }
  unsigned ignored = 0;
  for (const auto& [label, value] : settings_check_lines(file, ignored)) report.line(label, value);
  // Any ignored line turns a would-log-on result into one with this caveat.
  if (ignored > 0) report.caveat("without the ignored lines of " + std::string(kSettingsFileName));
  return std::nullopt;
}

// The library a run chooses, loaded and bound as a run binds it.
Failure show_library(CheckReport& report, const Settings& settings) {
  const LibraryChoice choice = choose_rfc_library(settings.rfc_library);
  // Why, unless an RfcLibrary= line names the library to load.
  if (settings.rfc_library.empty() || choice.library.empty())
    report.line("Library chosen", choice.reason);
  // The built-in library loads nothing, so there is no search, no bitness and no dependency lines.
  if (choice.library.empty()) {
    report.line("RFC library", "built-in (simulated systems of SapSim.ini)");
    return std::nullopt;
  }
  platform::LibrarySearch search;
  RfcLibraryIdentity identity;
  // Bound as a run binds it, so the later bound_rfc_library() returns this library.
  Failure error = load_rfc_library(choice.library, true, identity, &search);
  // On a failed load the line names only the library; the error is returned after the search and
  // dependency lines are shown.
  report.line("RFC library", choice.library + (error ? "" : ": loaded, every function found"));
  for (const std::string& place : search.places) report.line("Library searched", place);
  if (!identity.file.empty()) report.line("Loaded from", identity.file);
  if (!error && !identity.description.empty()) {
    report.line("RFC API", identity.description + ", " + identity.file);
    const unsigned bits = platform::library_bits_of_file(identity.file);
    report.line("Library bitness", bits ? std::to_string(bits) + "-bit" : "unknown");
  }
  // What the file needs, also when it did not load: the lines name every
  // DLL missing, the load's message only the first.
  const std::string file = identity.file.empty() ? search.found : identity.file;
  if (!file.empty()) {
    // An ICU gap does not stop the check; it makes the result line "a run would fail" unless a
    // later stop outranks it.
    if (Failure fails = show_library_needs(report, file)) report.would_fail(*fails);
  }
  return error;
}

void show_working_directory(CheckReport& report, const RfcLibrary& library) {
  const std::string folder = platform::current_directory();
  report.line("Working directory", folder + " (" + library.identity().error_log + " goes here)");
  // An empty current directory is checked as ".".
  report.warn_if_writable_by_others(folder.empty() ? "." : folder, "working directory");
  const std::string redirection = platform::redirection_note(folder);
  if (!redirection.empty()) report.line("Redirection", redirection);
}

}  // namespace

int run_check(const std::vector<std::string>& arguments) {
  CheckReport report;
  RunState state;
  Startup& startup = state.startup;
  print(std::string(kProgramName) + " " + std::string(kVersionText) + " - check\n");
  if (auto error = start_up(arguments, platform::local_time_text(), startup)) {
    // A start-up error is reported as a stop before the logon, with exit code 2.
    return report.verdict(*error);
  }
  Settings settings;
  if (Failure error = show_settings(report, settings)) return report.verdict(*error);
  // Taken as a run takes them: once, before the library loads.
  state.credentials = take_prtg_credentials(settings.credentials);
  // Copied into the state as a run copies them, so the later checks judge the same host kind,
  // retry choice and parallelism.
  state.document.host = settings.host;
  state.retry_refused_logon = settings.retry_refused_logon;
  state.parallel = settings.parallel;
  if (Failure error = show_library(report, settings)) return report.verdict(*error);
  // Taken after show_library, so it is the library just bound, or the built-in one when none was
  // loaded.
  state.library = bound_rfc_library();
  show_working_directory(report, *state.library);

  RecordingProbe recording;
  // The recording probe replaces the real one, so every place the profile search looks is listed,
  // whether or not the search succeeds.
  auto error =
      locate_profile(startup.profile_argument, startup.options, startup.options.item_mode,
                     settings.host, recording.probe, state.location, platform::kDirSeparator);
  for (const std::string& place : recording.tried) report.line("Searched", place);
  if (error) return report.verdict(*error);
  // A global run names a listing of systems rather than one profile, so the listing is checked
  // instead.
  if (is_global_run(state.location.run_kind)) {
    report.line("Listing", platform::full_path(state.location.path()));
    return check_listing(report, state);
  }
  report.line("Profile", platform::full_path(state.location.path()));
  return check_profile(report, state);
}

}  // namespace kestrovan
