/*
 * Converts refusal records to and from the text of the refusal file, and edits the list of records
 * a file holds. format_refusal_file writes the remarks once, then nine Name=value lines per
 * record, with a blank line between records. parse_refusal_file splits the lines into blocks at
 * each repeated "Refused=" line and builds a record from each block through record_of; one bad
 * block or two records of one user make the whole text unreadable. with_refusal and without_user
 * take the list by value and return the edited copy for the caller to format, and
 * read_refusal_file loads the raw text within kRefusalFileLimit.
 */
#include "profiles/refusal_record.h"

#include <cstdio>
#include <map>

#include "common/pbkdf2.h"
#include "common/text.h"
#include "common/utf16.h"
#include "platform/platform.h"

namespace kestrovan {

namespace {

// At most ten digits keeps std::stoull far below its overflow, so it cannot throw here; e.g.
// "99999999999999999999" is refused by length before conversion, and "0" by the lower bound.
std::optional<std::uint32_t> iteration_count(const std::string& text) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  unsigned long long value = std::stoull(text);
  if (value < 1 || value > kMaxRefusalDigestIterations) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

using Values = std::map<std::string, std::string, std::less<>>;

// The record of one block of values; nothing when a field is missing or bad.
// Texts are read as they are written: control characters as "?".
std::optional<RefusalRecord> record_of(Values& values) {
  // Every field but Reason must be present; a block without Reason reads as an empty reason, since
  // values["Reason"] inserts an empty entry, which is why `values` is not const.
  for (const char* name :
       {"Refused", "Destination", "Target", "Client", "User", "Salt", "Iterations", "Digest"}) {
    if (values.find(name) == values.end()) return std::nullopt;
  }
  RefusalRecord record;
  record.refused_at = replace_control_characters(values["Refused"]);
  // The reason is cut on reading as well, so a hand-edited longer reason comes back within
  // kRefusalReasonLimit bytes.
  record.reason = replace_control_characters(
      std::string(whole_utf8_prefix(values["Reason"], kRefusalReasonLimit)));
  record.destination = replace_control_characters(values["Destination"]);
  record.target = replace_control_characters(values["Target"]);
  record.client = replace_control_characters(values["Client"]);
  record.user = replace_control_characters(values["User"]);
  auto salt = from_hex(values["Salt"]);
  auto digest = from_hex(values["Digest"]);
  auto iterations = iteration_count(values["Iterations"]);
  // The salt must hold 1 to kMaxRefusalSaltSize bytes and the digest exactly kRefusalDigestSize; a
  // text from_hex cannot read fails the block like a missing field.
  if (!salt || salt->empty() || salt->size() > kMaxRefusalSaltSize || !digest ||
      digest->size() != kRefusalDigestSize || !iterations) {
    return std::nullopt;
  }
  record.salt = *salt;
  record.digest = *digest;
  record.iterations = *iterations;
  return record;
}

}  // namespace

std::string refusal_file_path(const std::string& profile_path) {
  return profile_path + std::string(kRefusalFileSuffix);
}

std::string format_refusal_file(const std::vector<RefusalRecord>& records,
                                std::string_view line_end) {
  std::string text;
  // Every remark line ends with `line_end`, so a CR LF file has CR LF on every line, remarks
  // included.
  auto remark = [&text, line_end](std::string_view line) { text.append(line).append(line_end); };
  for (std::string_view line :
       {"# Kestrovan: SAP refused this logon. The sensor does not log on with these",
        "# credentials again, so that SAP does not lock the user. Correct the profile",
        "# (a changed password, user, client or target logs on at once), or delete",
        "# this file to let the next run try the same credentials again."}) {
    remark(line);
  }
  // The extra remark only appears with two or more records, so a one-record file keeps the earlier
  // layout byte for byte.
  if (records.size() > 1) {
    remark("# One record for each user: a successful logon of the user deletes its record.");
  }
  auto value = [&text, line_end](std::string_view name, std::string_view content) {
    text.append(name).append("=").append(replace_control_characters(content)).append(line_end);
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    const RefusalRecord& r = records[i];
    // The blank line separates records only; none is written before the first record or after the
    // last.
    if (i > 0) text.append(line_end);
    value("Refused", r.refused_at);
    // The reason is cut at a whole UTF-8 character before writing, matching the cut made when
    // reading.
    value("Reason", whole_utf8_prefix(r.reason, kRefusalReasonLimit));
    value("Destination", r.destination);
    value("Target", r.target);
    value("Client", r.client);
    value("User", r.user);
    value("Salt", to_hex(r.salt));
    value("Iterations", std::to_string(r.iterations));
    value("Digest", to_hex(r.digest));
  }
  return text;
}

std::string format_refusal_file(const RefusalRecord& record, std::string_view line_end) {
  return format_refusal_file(std::vector<RefusalRecord>{record}, line_end);
}

std::optional<std::vector<RefusalRecord>> parse_refusal_file(std::string_view text) {
  // Each record's values by their names. A record begins at its "Refused="
  // line; the lines before the first one belong to the first record, as in
  // the one-record files of earlier releases.
  std::vector<Values> blocks;
  while (!text.empty()) {
    std::string_view line = take_line(text);
    // Blank lines and remarks are skipped, so the blank line between records plays no part in
    // splitting them: only a second "Refused=" does.
    if (line.empty() || line[0] == '#') continue;
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string name(line.substr(0, equals));
    // A new block starts on the first name line, or on a "Refused=" when the current block already
    // has one; lines before the first "Refused=" thus join the first record.
    if (blocks.empty() || (name == "Refused" && blocks.back().count(name) > 0))
      blocks.emplace_back();
    // Any other repeated name in a block overwrites the earlier value: the last line of a name
    // counts.
    blocks.back()[name] = std::string(line.substr(equals + 1));
  }
  if (blocks.empty()) return std::nullopt;
  std::vector<RefusalRecord> records;
  for (Values& values : blocks) {
    std::optional<RefusalRecord> record = record_of(values);
    if (!record) return std::nullopt;
    // Users are compared after control characters became "?", so "A\tB" and "A?B" count as the
    // same user and spoil the file.
    for (const RefusalRecord& earlier : records) {
      if (earlier.user == record->user) return std::nullopt;
    }
    records.push_back(std::move(*record));
  }
  return records;
}

// A record of a user already present replaces it in place, keeping its position; a new user is
// appended at the end.
std::vector<RefusalRecord> with_refusal(std::vector<RefusalRecord> records, RefusalRecord record) {
  for (RefusalRecord& earlier : records) {
    if (earlier.user == record.user) {
      earlier = std::move(record);
      return records;
    }
  }
  records.push_back(std::move(record));
  // Only the first records are dropped: with 17 distinct users the first record goes, leaving the
  // 16 newest in order.
  if (records.size() > kMaxRefusalRecords)
    records.erase(records.begin(), records.end() - kMaxRefusalRecords);
  return records;
}

std::vector<RefusalRecord> without_user(std::vector<RefusalRecord> records, std::string_view user) {
  // Every record of the user is removed; a list from parse_refusal_file holds at most one, and an
  // absent user leaves the list unchanged.
  std::erase_if(records, [user](const RefusalRecord& record) { return record.user == user; });
  return records;
}

std::optional<std::string> read_refusal_file(const std::string& path) {
  std::FILE* stream = platform::open_for_reading(path);
  if (!stream) return std::nullopt;
  // The buffer is one byte larger than the limit, so a file beyond kRefusalFileLimit fills it
  // completely and is refused without knowing its size beforehand.
  std::string text(kRefusalFileLimit + 1, '\0');
  std::size_t size = std::fread(text.data(), 1, text.size(), stream);
  bool failed = std::ferror(stream) != 0;
  std::fclose(stream);
  if (failed || size > kRefusalFileLimit) return std::nullopt;
  text.resize(size);
  return text;
}

}  // namespace kestrovan
