/*
 * Shows, for --check, what a run would do with one system profile or with a global listing. It
 * calls the same steps a run takes (the profile reader, the logon plan, the library's review and
 * the refusal lookup) and turns each of their results into report lines. check_profile reads the
 * profile, shows its fields, value notes, password, plan, landscape and refusal memory, then gives
 * its verdict from the first step that would stop a run. check_listing shows the listing's own
 * lines and how many systems run at once, takes the listing's options for the logons, and passes
 * each system through show_listed_system, counting failures to choose the result.
 */
#include "run/check_system.h"

#include <cstdio>

#include "common/text.h"
#include "platform/platform.h"
#include "profiles/global_listing.h"
#include "profiles/listing_review.h"
#include "profiles/profile_reader.h"
#include "profiles/profile_review.h"
#include "rfc/refusal_memory.h"
#include "run/system_check.h"

namespace kestrovan {

namespace {

// Looked for only when the library has no file of its own; the bare name is opened relative to the
// working directory.
constexpr std::string_view kLandscapeFile = "SapSim.ini";

// Every field but the password, which has a line of its own. With
// credentials from PRTG the user is PRTG's, with the variable it came from.
void show_profile_fields(CheckReport& report, const ConnectionParameters& p,
                         const PrtgCredentials& credentials) {
  for (const ProfileField& field : kProfileFields) {
    // Skipped here because check_profile or show_prtg_password writes the Password line.
    if (field.member == &ConnectionParameters::password) continue;
    // Every other field, and the user when the credentials come from the profile, shows the
    // profile's value as read.
    if (field.member != &ConnectionParameters::user || credentials.from_profile()) {
      report.line(field_name(field), p.*field.member);
      continue;
    }
    const std::string variable(credential_variables(credentials.source).user);
    // An unset variable or a credentials failure shows the variable's state in place of a user
    // name.
    if (credentials.user_state != VariableState::kSet || credentials.failure) {
      report.line(field_name(field), variable + ": " + variable_state_text(credentials.user_state));
      continue;
    }
    // Trailing blanks are trimmed, so a User line "ADMIN  " matches a PRTG user "ADMIN" and adds
    // no remark.
    const std::string profile_user(trim_trailing_blanks(p.user));
    report.line(field_name(field),
                credentials.user + " (" + variable +
                    (profile_user.empty() || profile_user == credentials.user
                         ? ")"
                         : "; the profile's User line says " + profile_user + ")"));
  }
}

// Where PRTG's password comes from, never anything of its value, not even
// its length; a Password line of the profile is not used.
void show_prtg_password(CheckReport& report, const PrtgCredentials& credentials,
                        bool unused_password) {
  const CredentialVariables variables = credential_variables(credentials.source);
  report.line("Password", std::string(variables.password) + ": " +
                              variable_state_text(credentials.password_state));
  // Set by the profile reader when the profile has a Password line that these credentials leave
  // unused.
  if (unused_password) {
    report.line(
        "Profile password",
        "not used (Credentials=" + std::string(credential_source_name(credentials.source)) + ")");
  }
}

// Where the plan's logon goes, and how the library takes it.
void show_plan(CheckReport& report, const LogonPlan& plan, const PlanReview& review) {
  // Without a per-destination file only the plan's destination text is shown; the review's
  // file_use note is not used then.
  if (plan.route != LogonRoute::kDestinationFile) {
    report.line("Per-destination ini", "none");
    report.line("Logon to", plan_destination_text(plan));
    return;
  }
  // The review's note on how the library uses the file is appended in parentheses only when it is
  // not empty.
  report.line(
      "Per-destination ini",
      plan.file.name + (review.file_use.empty() ? std::string() : " (" + review.file_use + ")"));
  report.warn_if_writable_by_others(plan.file.name, "per-destination ini");
}

// A refused logon remembered for the profile at `profile_path`, as a run
// would find it (read only; a line only when a file is there). Returns the
// message of a run that would stop.
Failure show_refusal(CheckReport& report, bool retry, const std::string& profile_path,
                     const LogonPlan& plan) {
  // A plan that fails before its logon leaves the memory alone.
  if (retry || plan.failure) return std::nullopt;
  std::string file = refusal_file_path(profile_path);
  const std::string folder_fault = refusal_folder_fault(profile_path);
  // A folder that cannot be written gives a line and a caveat but does not stop the check: the
  // lookup below still runs.
  if (!folder_fault.empty()) {
    report.line("Refused logon", file + ": cannot be written (" + folder_fault +
                                     "): a password SAP refuses is tried again at every run, "
                                     "and SAP may lock the user");
    report.caveat("a refusal could not be recorded beside the profile");
  }
  // A lock fault is returned at once as the stop message, before the refusal file is read.
  if (Failure lock = refusal_lock_fault(refusal_lock_path(profile_path))) return lock;
  RefusalLookup lookup = look_up_refusal(file, logon_target(plan), plan.password);
  // kNothing, kOtherUsers and kOtherLogon return nothing, so a run would log on; kThisLogon and
  // kUnreadable fall through to the stop message.
  switch (lookup.what) {
    case Remembered::kNothing:
      return std::nullopt;
    case Remembered::kOtherUsers: {
      std::string users;
      for (const RefusalRecord& record : lookup.records)
        users += (users.empty() ? "" : ", ") + record.user;
      report.line("Refused logon", file + ": refusals of other users only (" + users +
                                       "); a run logs on and keeps them");
      return std::nullopt;
    }
    case Remembered::kOtherLogon:
      report.line("Refused logon",
                  file + ": refused at " + lookup.record.refused_at +
                      " for other credentials or another target; a run logs on and deletes " +
                      (lookup.records.size() == 1 ? "the file" : "this user's record") +
                      " when SAP accepts the logon");
      return std::nullopt;
    case Remembered::kThisLogon:
      report.line("Refused logon",
                  file + ": these credentials, refused at " + lookup.record.refused_at);
      break;
    case Remembered::kUnreadable:
      report.line("Refused logon", file + ": cannot be read");
      break;
  }
  // Reached only for kThisLogon and kUnreadable.
  return refusal_stop_message(lookup, file, plan.password, refusal_remedy(plan));
}

// Whether the built-in library finds its systems; a line saying so.
bool show_landscape(CheckReport& report, const RfcLibrary& library) {
  // A library with a file name is not the built-in one: no SapSim.ini line, and never a failure
  // from here.
  if (!library.identity().file.empty()) return true;
  const bool landscape = platform::can_open(std::string(kLandscapeFile));
  report.line(kLandscapeFile, landscape ? "in the working directory"
                                        : "not in the working directory: the built-in library "
                                          "refuses every logon");
  // The write warning is checked only for a file that exists.
  if (landscape)
    report.warn_if_writable_by_others(std::string(kLandscapeFile),
                                      "landscape of the built-in library");
  return landscape;
}

// One system of a listing as a global run takes it: false when the run
// would report it as failed without a logon.
bool show_listed_system(CheckReport& report, const RunState& state, const std::string& name) {
  // The directory and the name are joined as they are, with nothing added between them.
  const std::string path = state.location.profile_directory + name;
  SystemProfile profile;
  // An empty name is not read at all; it and a missing file are both counted as failed without a
  // check.
  if (!name.empty()) {
    profile =
        read_system_profile(path, name, kGlobalRunLineLimit, state.credentials.from_profile());
  }
  if (name.empty() || profile.state == SystemProfile::State::kMissing) {
    report.line("System", name + ": no profile file (counted, not checked)");
    return false;
  }
  // Any state other than kValid here gives one generic line without the reader's message, and no
  // plan.
  const bool valid = profile.state == SystemProfile::State::kValid;
  report.line("System", name + (valid ? ": " + profile.parameters.destination + " on " +
                                            profile.parameters.hostname
                                      : ": invalid profile, no logon (Rfc Failure)"));
  if (!valid) return false;
  // state.startup.options are the listing's options by now, since check_listing replaced them
  // before the first system.
  const LogonPlan plan =
      plan_logon(profile.parameters, state.startup.options, name, state.credentials);
  // A stop message means a run would not log on; show_refusal has already written the lines that
  // say why.
  if (show_refusal(report, state.retry_refused_logon, path, plan)) {
    report.line("Refused logon", name + ": not logged on, counts as Rfc Failure");
    return false;
  }
  // The library's review is asked only after the refusal memory lets the logon pass, in the run's
  // order.
  if (std::optional<LogonStop> stop = logon_stop(plan, state.library->review(plan))) {
    report.line("Not logged on",
                name + ": " + stop->message + stop->hint + " (counts as Rfc Failure)");
    return false;
  }
  return true;
}

}  // namespace

int check_profile(CheckReport& report, RunState& state) {
  const std::string& name = state.location.profile_name;
  const PrtgCredentials& credentials = state.credentials;
  SystemProfile profile = read_system_profile(state.location.path(), name, kSingleRunLineLimit,
                                              credentials.from_profile());
  // A missing or oversized profile ends the check at once with the reader's message and shows no
  // fields.
  if (profile.state == SystemProfile::State::kMissing ||
      profile.state == SystemProfile::State::kTooLarge)
    return report.verdict(profile.message);
  show_profile_fields(report, profile.parameters, credentials);
  std::vector<std::string> notes;
  // The file is opened a second time for profile_value_notes; if it cannot be opened there are no
  // notes.
  if (std::FILE* again = platform::open_for_reading(state.location.path()))
    notes = profile_value_notes(again, kSingleRunLineLimit, credentials.from_profile());
  const bool bad_password = profile.state == SystemProfile::State::kBadPassword;
  // With a bad password only the notes that begin with "Password" are shown.
  for (const std::string& note : notes) {
    // A bad password stops the run before the other fields matter.
    if (!bad_password || note.rfind("Password", 0) == 0) report.line("Profile value", note);
  }
  if (bad_password) {
    report.line("Password", profile.message);
    return report.verdict(profile.message);
  }
  if (credentials.from_profile()) {
    // A stored form that does not decode has already returned above, so any non-empty value here
    // is valid.
    report.line("Password", profile.parameters.password.empty() ? "missing" : "stored form valid");
  } else {
    show_prtg_password(report, credentials, profile.unused_password);
  }
  // An incomplete profile stops after its password line, before any logon plan is made.
  if (profile.state == SystemProfile::State::kIncomplete) return report.verdict(profile.message);

  const LogonPlan plan = plan_logon(profile.parameters, state.startup.options, name, credentials);
  // The review is computed once and used both for the plan's lines and for logon_stop.
  const PlanReview review = state.library->review(plan);
  show_plan(report, plan, review);
  // The landscape line comes before the refusal memory, but its failure verdict is given last,
  // after the refusal and the library's stop.
  const bool landscape = show_landscape(report, *state.library);
  if (Failure stop = show_refusal(report, state.retry_refused_logon, state.location.path(), plan))
    return report.verdict(*stop);
  if (std::optional<LogonStop> stop = logon_stop(plan, review))
    return report.verdict(stop->message + stop->hint);
  if (!landscape) {
    return report.verdict_fails("the built-in library reaches no system without SapSim.ini in " +
                                platform::current_directory() + " (Error 1011)");
  }
  // Value notes do not stop the logon; they only add a caveat to the result.
  if (!notes.empty()) report.caveat("the logon would likely fail: see \"Profile value\"");
  return report.verdict("");
}

int check_listing(CheckReport& report, RunState& state) {
  GlobalListing listing;
  const ListingRequest request = listing_request(state);
  if (std::FILE* file = platform::open_for_reading(state.location.path())) {
    // Item mode makes listing_line_notes judge lines as index entries.
    const bool index = request.mode == RunKind::kGlobalItemMode;
    const auto notes = listing_line_notes(file, index, request.sensor_name);
    for (const std::string& note : notes) report.line("Listing line", note);
    if (!notes.empty()) report.caveat("the \"Listing line\" lines add no system");
  }
  // The listing is read afresh by read_global_listing; a failure there is the verdict.
  if (Failure error = read_global_listing(request, listing)) return report.verdict(*error);
  report.line("Item", listing.item);
  const std::string turns = state.library->identity().logon_turns;
  const std::string parallel = std::to_string(state.parallel);
  // For example, Parallel=4 with a library turns note gives "4 (Parallel=4); " followed by that
  // note.
  report.line("Systems at once", state.parallel <= 1 ? "one (no Parallel= line, or Parallel=1)"
                                                     : parallel + " (Parallel=" + parallel + ")" +
                                                           (turns.empty() ? "" : "; " + turns));
  // The listing's sensor entry gives the options of the run's logons.
  state.startup.options = parse_run_options(listing.parameter_text);
  unsigned systems = 0, failed = 0;
  // The names are taken from the listing one by one and shown in list order.
  while (has_more_profiles(listing)) {
    if (!show_listed_system(report, state, take_profile_name(listing))) ++failed;
    ++systems;
  }
  report.line("Systems", std::to_string(systems));
  // A listing with no systems also takes this branch, since 0 failed equals 0 systems.
  if (failed == systems) {
    return report.result("a run would log on to no system and report " +
                             (systems == 1 ? std::string("it") : "all " + std::to_string(systems)) +
                             " as failed",
                         CheckReport::kExitWouldNot);
  }
  if (failed > 0) {
    // For example, 1 failed of 3 gives the caveat "it would report 1 of 3 systems as failed".
    report.caveat("it would report " + std::to_string(failed) + " of " + std::to_string(systems) +
                  (systems == 1 ? " system" : " systems") + " as failed");
  }
  return report.verdict("");
}

}  // namespace kestrovan
