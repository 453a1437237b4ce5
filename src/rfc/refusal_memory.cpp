#include "rfc/refusal_memory.h"

#include "common/password_digest.h"
#include "common/text.h"
#include "platform/file_presence.h"
#include "platform/platform.h"
#include "platform/replace_file.h"

namespace kestrovan {

namespace {

std::string blot_out(std::string text, std::string_view secret) {
  if (secret.empty()) return text;
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
    text.replace(at, secret.size(), "***");
    at += 3;
  }
  return text;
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
  record.reason = replace_control_characters(blot_out(std::string(reason), password));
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
  if (!platform::anything_at(file)) return lookup;
  std::optional<std::string> text = read_refusal_file(file);
  std::optional<RefusalRecord> record;
  if (text) record = parse_refusal_file(*text);
  if (!record) {
    lookup.what = Remembered::kUnreadable;
    return lookup;
  }
  lookup.what = same_credentials(*record, target, password) ? Remembered::kThisLogon
                                                            : Remembered::kOtherLogon;
  lookup.record = std::move(*record);
  return lookup;
}

std::string refusal_stop_message(const RefusalLookup& lookup, const std::string& file) {
  if (lookup.what == Remembered::kUnreadable) {
    return "Error 1081: Refused logon in " + file +
           " cannot be read; no logon, so that SAP does not lock the user: check the profile, "
           "then delete the file";
  }
  const RefusalRecord& record = lookup.record;
  return "Error 1080: Logon to " + record.destination + " refused at " + record.refused_at +
         (record.reason.empty() ? "" : " (" + record.reason + ")") +
         "; not retried, so that SAP does not lock the user: correct the profile, or delete " +
         file;
}

bool remember_refusal(const std::string& file, const LogonTarget& target, std::string_view password,
                      std::string_view reason) {
  RefusalRecord record =
      make_refusal_record(target, password, reason, platform::local_date_time_text(),
                          random_salt(kRefusalSaltSize), kRefusalDigestIterations);
  std::string why_not;
  return platform::replace_file(file, format_refusal_file(record), why_not);
}

RefusalGuard::RefusalGuard(bool enabled, const std::string& profile_path, const LogonPlan& plan)
    : enabled_(enabled),
      file_(refusal_file_path(profile_path)),
      plan_(plan),
      target_(logon_target(plan)) {}

Failure RefusalGuard::stop_before_logon() {
  if (!enabled_) return std::nullopt;
  lookup_ = look_up_refusal(file_, target_, plan_.password);
  if (lookup_.what == Remembered::kThisLogon || lookup_.what == Remembered::kUnreadable) {
    return refusal_stop_message(lookup_, file_);
  }
  watching_ = true;
  return std::nullopt;
}

void RefusalGuard::after_logon(const SapSession& session) {
  if (!enabled_ || !watching_) return;
  if (session.is_open()) {
    if (lookup_.what == Remembered::kOtherLogon) platform::remove_file(file_);
    return;
  }
  LogonFailure failure = session.logon_failure();
  if (failure.kind == LogonFailureKind::kRefused) {
    remember_refusal(file_, target_, plan_.password, failure.text);
  }
}

}  // namespace kestrovan
