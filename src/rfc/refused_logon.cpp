/*
 * Keeps a record of a logon that SAP refused, in a text file beside the profile, and reads it back
 * before the next logon. logon_target builds the key of a logon (destination, where it goes,
 * client, user), and make_refusal_record adds the time, the reason and a salted PBKDF2 digest of
 * the password. format_refusal_file and parse_refusal_file turn that record into key=value lines
 * and back. RefusalGuard drives it: stop_before_logon looks the file up and may stop the logon,
 * then after_logon writes a refusal or deletes an older record after a success; after_logon acts
 * only after stop_before_logon has let the logon go.
 */
#include "rfc/refused_logon.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <random>

#include "common/pbkdf2.h"
#include "common/sha256.h"
#include "common/text.h"
#include "platform/file_presence.h"
#include "platform/platform.h"
#include "platform/replace_file.h"
#include "rfc/logon.h"

namespace kestrovan {

namespace {

// A value on one line of the file: control characters become "?".
std::string one_line(std::string_view text) {
  // Only bytes below 0x20 and DEL are replaced, so bytes of 0x80 and above pass unchanged; "user
  // MON\nrefused" becomes "user MON?refused".
  std::string line(text);
  for (char& c : line) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return line;
}

std::string blot_out(std::string text, std::string_view secret) {
  // An empty secret would be found at every position and the loop would never end.
  if (secret.empty()) return text;
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
    text.replace(at, secret.size(), "***");
    // Skips the inserted "***" so the search goes on after it; "abcab" with secret "ab" becomes
    // "***c***".
    at += 3;
  }
  return text;
}

std::string random_salt() {
  std::string salt(kRefusalSaltSize, '\0');
  try {
    std::random_device device;
    // Each byte of the salt takes the low eight bits of one draw.
    for (char& byte : salt) byte = static_cast<char>(device() & 0xff);
  } catch (const std::exception&) {
    // No source of randomness: the clocks' readings still keep the salts of
    // different refusals apart, which is what a salt is for.
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    auto seconds = std::chrono::system_clock::now().time_since_epoch().count();
    Sha256Digest mixed = sha256(std::to_string(ticks) + "/" + std::to_string(seconds));
    // The salt is the first kRefusalSaltSize bytes of the SHA-256 of both readings.
    salt.assign(reinterpret_cast<const char*>(mixed.data()), kRefusalSaltSize);
  }
  return salt;
}

std::string local_date_time() {
  platform::LocalTime now = platform::local_time();
  char text[32];
  // Always "YYYY-MM-DD hh:mm:ss", which is 19 characters and fits the buffer.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return text;
}

std::string password_digest(std::string_view password, std::string_view salt,
                            std::uint32_t iterations) {
  // The same password, salt and iteration count give the same digest, which is how
  // same_credentials recognises a password it never stored.
  return pbkdf2_hmac_sha256(password, salt, iterations, kRefusalDigestSize);
}

// Compares without stopping at the first difference.
bool equal_bytes(std::string_view a, std::string_view b) {
  // The lengths still return early; only the content is compared without an early exit.
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

std::optional<std::uint32_t> iteration_count(const std::string& text) {
  // At most ten digits keep stoull from overflowing or throwing; "0" and values above
  // kMaxRefusalDigestIterations are rejected, while "1000" is accepted.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  unsigned long long value = std::stoull(text);
  if (value < 1 || value > kMaxRefusalDigestIterations) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The whole file, when it is a regular file within the size limit.
std::optional<std::string> read_bounded(const std::string& file) {
  std::FILE* stream = platform::open_for_reading(file);
  if (!stream) return std::nullopt;
  // Reads one byte past the limit, so an oversized file is refused whole instead of being cut to a
  // record that might still parse.
  std::string text(kRefusalFileLimit + 1, '\0');
  std::size_t size = std::fread(text.data(), 1, text.size(), stream);
  bool failed = std::ferror(stream) != 0;
  std::fclose(stream);
  if (failed || size > kRefusalFileLimit) return std::nullopt;
  text.resize(size);
  return text;
}

}  // namespace

LogonTarget logon_target(const ConnectionParameters& parameters, const RunOptions& options) {
  LogonTarget target;
  target.destination = one_line(parameters.destination);
  target.client = one_line(parameters.client);
  target.user = one_line(parameters.user);
  LogonPlan plan = plan_logon(parameters, options);
  const LogonTexts& texts = plan.texts;
  // An ini file wins over a CPIC gateway, which wins over host and system number; hostname
  // sapprd01 with sysnr 0 gives "host sapprd01, system number 0".
  if (!plan.ini.empty()) {
    target.target = "file " + plan.ini;
  } else if (texts.cpic) {
    target.target = "gateway " + texts.gwhost + ", service " + texts.gwservice;
  } else {
    target.target = "host " + texts.hostname + ", system number " + std::to_string(texts.sysnr);
  }
  target.target = one_line(target.target);
  return target;
}

std::string refusal_file_path(const std::string& profile_path) {
  return profile_path + std::string(kRefusalFileSuffix);
}

RefusalRecord make_refusal_record(const LogonTarget& target, std::string_view password,
                                  std::string_view reason, std::string refused_at, std::string salt,
                                  std::uint32_t iterations) {
  RefusalRecord record;
  record.target = target;
  record.refused_at = one_line(refused_at);
  // The password is blotted out of the raw reason before control characters are replaced.
  record.reason = one_line(blot_out(std::string(reason), password));
  // Digests with the salt before it is moved into the record on the next line.
  record.digest = password_digest(password, salt, iterations);
  record.salt = std::move(salt);
  record.iterations = iterations;
  return record;
}

std::string format_refusal_file(const RefusalRecord& r) {
  std::string text =
      "# Kestrovan: SAP refused this logon. The sensor does not log on with these\n"
      "# credentials again, so that SAP does not lock the user. Correct the profile\n"
      "# (a changed password, user, client or target logs on at once), or delete\n"
      "# this file to let the next run try the same credentials again.\n";
  auto value = [&text](std::string_view name, std::string_view content) {
    // Every value passes one_line again, so no field can start a line of its own.
    text += std::string(name) + "=" + one_line(content) + "\n";
  };
  value("Refused", r.refused_at);
  value("Reason", r.reason);
  value("Destination", r.target.destination);
  value("Target", r.target.target);
  value("Client", r.target.client);
  value("User", r.target.user);
  // Salt and digest are binary and are written as hex.
  value("Salt", to_hex(r.salt));
  value("Iterations", std::to_string(r.iterations));
  value("Digest", to_hex(r.digest));
  return text;
}

std::optional<RefusalRecord> parse_refusal_file(std::string_view text) {
  std::map<std::string, std::string, std::less<>> values;
  // Lines end at \n with an optional \r; blank lines and lines starting with # are skipped, and a
  // later duplicate key overwrites the earlier one.
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    std::size_t equals = line.find('=');
    // Any other line without "=" makes the whole file unreadable.
    if (equals == std::string_view::npos) return std::nullopt;
    values[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  // Reason is not required, so a file without it reads with an empty reason.
  for (const char* name :
       {"Refused", "Destination", "Target", "Client", "User", "Salt", "Iterations", "Digest"}) {
    if (values.find(name) == values.end()) return std::nullopt;
  }
  RefusalRecord record;
  record.refused_at = values["Refused"];
  record.reason = values["Reason"];
  record.target = {values["Destination"], values["Target"], values["Client"], values["User"]};
  auto salt = from_hex(values["Salt"]);
  auto digest = from_hex(values["Digest"]);
  auto iterations = iteration_count(values["Iterations"]);
  // The digest must have exactly kRefusalDigestSize bytes and the salt one to kMaxRefusalSaltSize
  // bytes, or the file is unreadable.
  if (!salt || salt->empty() || salt->size() > kMaxRefusalSaltSize || !digest ||
      digest->size() != kRefusalDigestSize || !iterations) {
    return std::nullopt;
  }
  record.salt = *salt;
  record.digest = *digest;
  record.iterations = *iterations;
  return record;
}

bool same_credentials(const RefusalRecord& record, const LogonTarget& target,
                      std::string_view password) {
  // The slow digest only when everything else already matches.
  return record.target == target &&
         equal_bytes(record.digest, password_digest(password, record.salt, record.iterations));
}

RefusalLookup look_up_refusal(const std::string& file, const LogonTarget& target,
                              std::string_view password) {
  RefusalLookup lookup;
  // Only a path with nothing at it means no record; an empty file or a directory at the path goes
  // on to read as kUnreadable.
  if (!platform::anything_at(file)) return lookup;
  std::optional<std::string> text = read_bounded(file);
  std::optional<RefusalRecord> record;
  if (text) record = parse_refusal_file(*text);
  if (!record) {
    lookup.what = Remembered::kUnreadable;
    return lookup;
  }
  // The single parsed record decides between these two.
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
  // An empty reason drops the parentheses entirely.
  return "Error 1080: Logon to " + record.target.destination + " refused at " + record.refused_at +
         (record.reason.empty() ? "" : " (" + record.reason + ")") +
         "; not retried, so that SAP does not lock the user: correct the profile, or delete " +
         file;
}

bool remember_refusal(const std::string& file, const LogonTarget& target, std::string_view password,
                      std::string_view reason) {
  RefusalRecord record = make_refusal_record(target, password, reason, local_date_time(),
                                             random_salt(), kRefusalDigestIterations);
  std::string why_not;
  // Returns whether replace_file succeeded; its explanation is not passed on.
  return platform::replace_file(file, format_refusal_file(record), why_not);
}

// The target is computed once, here, and used for both the lookup and the record.
RefusalGuard::RefusalGuard(bool enabled, const std::string& profile_path,
                           const ConnectionParameters& parameters, const RunOptions& options)
    : enabled_(enabled),
      file_(refusal_file_path(profile_path)),
      target_(logon_target(parameters, options)),
      password_(parameters.password) {}

Failure RefusalGuard::stop_before_logon() {
  if (!enabled_) return std::nullopt;
  lookup_ = look_up_refusal(file_, target_, password_);
  // kNothing and kOtherLogon let the logon go ahead.
  if (lookup_.what == Remembered::kThisLogon || lookup_.what == Remembered::kUnreadable) {
    return refusal_stop_message(lookup_, file_);
  }
  // Set only here, so after_logon does nothing for a run that was stopped or disabled.
  watching_ = true;
  return std::nullopt;
}

void RefusalGuard::after_logon(const SapSession& session) {
  if (!enabled_ || !watching_) return;
  if (session.is_open()) {
    // With kNothing there is no file to delete; with kOtherLogon the older record of other
    // credentials is removed.
    if (lookup_.what == Remembered::kOtherLogon) platform::remove_file(file_);
    return;
  }
  LogonFailure failure = session.logon_failure();
  // Network and system failures leave the file as it was; only a refusal writes a new record with
  // fresh salt and time.
  if (failure.kind == LogonFailureKind::kRefused) {
    remember_refusal(file_, target_, password_, failure.text);
  }
}

}  // namespace kestrovan
