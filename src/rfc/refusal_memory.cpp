/*
 * Keeps a per-profile file of refused logons, so that credentials SAP has refused once are not
 * tried again and the user is not locked. A RefusalGuard is made for one logon, and
 * stop_before_logon() must come before the logon. It takes the process-wide logon turn, then the
 * profile's lock file. It stops the logon when the turn or the file already holds a refusal of
 * these credentials. after_logon() then drops this user's records on success, or appends a new
 * record on a refusal, and lets go of turn and lock. Records keep a salted, iterated digest of the
 * password rather than the password itself.
 */
#include "rfc/refusal_memory.h"

#include "common/password_digest.h"
#include "common/secret_text.h"
#include "common/text.h"
#include "common/utf16.h"
#include "platform/file_checks.h"
#include "platform/file_lock.h"
#include "platform/file_presence.h"
#include "platform/file_write_hold.h"
#include "platform/platform.h"
#include "platform/replace_file.h"
#include "rfc/logon_turns.h"

namespace kestrovan {

namespace {

// The folder of the file at `path`, as the messages name it.
std::string folder_of(const std::string& path) {
  // Examples: "/p/prof" gives "/p", "/prof" gives "/" (end 0 becomes length 1), "C:\\p\\prof"
  // gives "C:\\p", and a bare "prof" gives ".".
  const std::size_t end = path.find_last_of("/\\");
  return end == std::string::npos ? std::string(".") : path.substr(0, end == 0 ? 1 : end);
}

std::string unusable_lock_message(const std::string& lock_file, const std::string& reason) {
  return "Error 1084: Lock file " + lock_file + " cannot be used (" + reason +
         "); no logon, so that SAP does not lock the user...";
}

}  // namespace

RefusalRecord make_refusal_record(const LogonTarget& target, std::string_view password,
                                  std::string_view reason, std::string refused_at, std::string salt,
                                  std::uint32_t iterations) {
  RefusalRecord record;
  record.destination = target.destination;
  record.target = target.target;
  record.client = target.client;
  record.user = target.user;
  record.refused_at = replace_control_characters(refused_at);
  // The password is withheld from the reason first, then the reason is shortened to
  // kRefusalReasonLimit, and control characters are replaced last, so the replacement cannot hide
  // a password from the check.
  record.reason = replace_control_characters(
      whole_utf8_prefix(withheld_if_secret(reason, password), kRefusalReasonLimit));
  // The digest is computed with the salt before the salt is moved into the record on the next
  // line; swapping the two lines would hash with an emptied salt.
  record.digest = password_digest(password, salt, iterations, kRefusalDigestSize);
  record.salt = std::move(salt);
  record.iterations = iterations;
  return record;
}

bool same_credentials(const RefusalRecord& record, const LogonTarget& target,
                      std::string_view password) {
  const LogonTarget recorded{record.destination, record.target, record.client, record.user};
  // The slow digest only when everything else already matches.
  return recorded == target &&
         equal_in_constant_time(
             record.digest,
             password_digest(password, record.salt, record.iterations, kRefusalDigestSize));
}

RefusalLookup look_up_refusal(const std::string& file, const LogonTarget& target,
                              std::string_view password) {
  RefusalLookup lookup;
  // Nothing at the path leaves the default lookup, with no records and no record.
  if (!platform::anything_at(file)) return lookup;
  std::optional<std::string> text = read_refusal_file(file);
  std::optional<std::vector<RefusalRecord>> records;
  if (text) records = parse_refusal_file(*text);
  // A file that cannot be read and a file that cannot be parsed both give kUnreadable, which stops
  // the logon.
  if (!records) {
    lookup.what = Remembered::kUnreadable;
    return lookup;
  }
  lookup.records = std::move(*records);
  lookup.what = Remembered::kOtherUsers;
  // Only this user's records count, and the last one in the file decides. A record of other
  // credentials followed by one of this password gives kThisLogon; the reverse order gives
  // kOtherLogon.
  for (const RefusalRecord& record : lookup.records) {
    if (record.user != target.user) continue;
    lookup.what = same_credentials(record, target, password) ? Remembered::kThisLogon
                                                             : Remembered::kOtherLogon;
    lookup.record = record;
  }
  return lookup;
}

std::string_view refusal_remedy(const LogonPlan& plan) {
  return plan.credentials == CredentialSource::kProfile ? kCorrectTheProfile : kCorrectInPrtg;
}

std::string refusal_stop_message(const RefusalLookup& lookup, const std::string& file,
                                 std::string_view password, std::string_view remedy) {
  if (lookup.what == Remembered::kUnreadable) {
    return "Error 1081: Refused logon in " + file +
           " cannot be read; no logon, so that SAP does not lock the user: check the profile, "
           "then delete the file";
  }
  const RefusalRecord& record = lookup.record;
  return "Error 1080: Logon to " + record.destination + " refused at " + record.refused_at +
         (record.reason.empty() ? "" : " (" + withheld_if_secret(record.reason, password) + ")") +
         "; not retried, so that SAP does not lock the user: " + std::string(remedy) +
         ", or delete " + file;
}

Failure remember_refusal(const std::string& file, const std::vector<RefusalRecord>& records) {
  std::string why_not;
  // A successful replace means no failure. Otherwise the hint names the folder and the reason the
  // platform gave.
  if (platform::replace_file(file, format_refusal_file(records), why_not)) return std::nullopt;
  return " - the refusal could not be recorded in " + folder_of(file) + " (" + why_not +
         "): the next run logs on again, and SAP may lock the user";
}

std::string refusal_lock_path(const std::string& profile_path) {
  return profile_path + std::string(kRefusalLockSuffix);
}

Failure refusal_lock_fault(const std::string& lock_file) {
  const platform::LockFileProbe probe = platform::probe_lock_file(lock_file);
  // Any other probe state reports no fault.
  switch (probe.state) {
    case platform::LockFileProbe::State::kOtherOwner:
      return unusable_lock_message(lock_file, platform::other_owner_reason(probe.detail));
    case platform::LockFileProbe::State::kUnusable:
      return unusable_lock_message(lock_file, probe.detail);
    default:
      return std::nullopt;
  }
}

std::string refusal_folder_fault(const std::string& profile_path) {
  return platform::why_no_new_file_in(folder_of(refusal_file_path(profile_path)));
}

// What the guard holds from stop_before_logon() to its end.
struct RefusalGuard::Held {
  // Members are destroyed in reverse order, so the lock file is released before the logon turn.
  LogonTurn turn;
  platform::FileLock lock;
};

RefusalGuard::RefusalGuard(bool enabled, const std::string& profile_path, const LogonPlan& plan,
                           WaitBudget& waits)
    : enabled_(enabled && !plan.failure),
      profile_path_(profile_path),
      file_(refusal_file_path(profile_path)),
      plan_(plan),
      target_(logon_target(plan)),
      waits_(waits) {}

RefusalGuard::~RefusalGuard() = default;

Failure RefusalGuard::stop_before_logon() {
  if (!enabled_) return std::nullopt;
  // Turn and lock live in this local object until the end. Any early return lets go of both; only
  // a logon that may proceed keeps them in held_.
  auto held = std::make_unique<Held>();
  const std::string lock_file = refusal_lock_path(profile_path_);
  const std::string held_message = "Error 1083: Another logon with Profile " + plan_.profile_name +
                                   " held " + lock_file + " past the run's wait for locks (" +
                                   std::to_string(waits_.total().count() / 1000) +
                                   " s in all); no logon, so that SAP does not lock the user...";
  // The turn is taken before the lock file, so threads of this process queue on the turn, not on
  // the file.
  if (!held->turn.take(target_, plan_.password, waits_)) return held_message;
  // A refusal met earlier in this process stops the logon, recorded or not.
  if (std::optional<RememberedRefusal> before = held->turn.refused_before()) {
    // A lookup is built from the remembered record, so the message matches one read from the file.
    return refusal_stop_message({Remembered::kThisLogon, before->record, {}}, before->file,
                                plan_.password, refusal_remedy(plan_));
  }
  std::string reason;
  switch (held->lock.acquire(lock_file, waits_, reason)) {
    case platform::FileLock::Result::kHeld:
      break;
    case platform::FileLock::Result::kTimedOut:
      return held_message;
    case platform::FileLock::Result::kOtherOwner:
      return unusable_lock_message(lock_file, platform::other_owner_reason(reason));
    case platform::FileLock::Result::kNotOpened:
      // A folder the sensor may not write takes no record either: the
      // logon goes on, and the document says that its refusal was not
      // recorded. Anything else standing there stops it.
      if (platform::anything_at(lock_file) ||
          platform::why_no_new_file_in(folder_of(lock_file)).empty()) {
        // A lock file that exists but cannot be opened stops the logon. So does an unopenable lock
        // file whose folder would accept a new file.
        return unusable_lock_message(lock_file, reason);
      }
      break;
  }
  lookup_ = look_up_refusal(file_, target_, plan_.password);
  // kOtherUsers and kOtherLogon let the logon go on; the lookup is kept for after_logon().
  if (lookup_.what == Remembered::kThisLogon || lookup_.what == Remembered::kUnreadable) {
    return refusal_stop_message(lookup_, file_, plan_.password, refusal_remedy(plan_));
  }
  held_ = std::move(held);
  // watching_ makes after_logon() act only once, and only after a stop_before_logon() that let the
  // logon through.
  watching_ = true;
  return std::nullopt;
}

Failure RefusalGuard::after_logon(const SapSession& session) {
  if (!enabled_ || !watching_) return std::nullopt;
  // A refusal SAP has counted is recorded before the time limit may end the
  // process.
  platform::FileWriteHold hold;
  // The turn and the lock are let go once the outcome is known and on disk:
  // the rest of the check (system information, dictionary) holds up no other
  // logon with this profile.
  const std::unique_ptr<Held> held = std::move(held_);
  watching_ = false;
  if (session.is_open()) {
    // A logon that worked proves that this user's recorded credentials are no longer the refused
    // ones, so those records go. The file is removed when no other user is left in it.
    if (lookup_.what == Remembered::kOtherLogon) {
      std::vector<RefusalRecord> others = without_user(lookup_.records, target_.user);
      std::string why_not;
      // A rewrite that fails leaves a record of other credentials, which
      // stops no logon.
      if (others.empty()) {
        platform::remove_file(file_);
      } else {
        platform::replace_file(file_, format_refusal_file(others), why_not);
      }
    }
    return std::nullopt;
  }
  LogonFailure failure = session.logon_failure();
  // Only a refusal is recorded; other failures leave the file as it was.
  if (failure.kind != LogonFailureKind::kRefused) return std::nullopt;
  // Each record gets a fresh random salt.
  RefusalRecord record =
      make_refusal_record(target_, plan_.password, failure.text, platform::local_date_time_text(),
                          random_salt(kRefusalSaltSize), kRefusalDigestIterations);
  // The turn remembers the refusal in the process before the file is written, so this process does
  // not retry even if the write fails.
  held->turn.refused({record, file_});
  // The new record is added to the records read at lookup, and the whole file is rewritten with
  // them.
  return remember_refusal(file_, with_refusal(lookup_.records, record));
}

}  // namespace kestrovan
