/*
 * Reads a profile with the same labels, columns and limits as read_profile, keeping the last raw
 * value of each label. It then turns values that would make a run fail into readable notes. Values
 * stay as stored: the password is not unscrambled and the user is not upper-cased. Notes follow
 * the order of kProfileFields, each field giving a trailing-blank note before a missing or
 * too-short note.
 */
#include "profiles/profile_review.h"

#include <map>

#include "common/text.h"
#include "platform/line_reader.h"
#include "profiles/profile_reader.h"

namespace kestrovan {

namespace {

bool is(const ProfileField& field, std::string ConnectionParameters::*member) {
  return field.member == member;
}

std::string trailing_blank_note(const ProfileField& field, std::string_view value,
                                std::size_t blanks) {
  const std::string name = field_name(field);
  // One blank reads "a blank"; two read "2 blanks".
  const std::string count = blanks == 1 ? "a blank" : std::to_string(blanks) + " blanks";
  // This note carries no value, so the stored password never appears in a note.
  if (is(field, &ConnectionParameters::password)) {
    return "Password ends in " + count +
           ", taken as part of the stored form: it is then invalid (Error 1004)";
  }
  std::string note =
      name + " \"" + std::string(value) + "\" ends in " + count + ", taken as part of the value";
  if (is(field, &ConnectionParameters::hostname) || is(field, &ConnectionParameters::gwhost)) {
    note += ": SAP's library finds no host of that name";
  } else {
    note += ": SAP takes it with them";
  }
  return note;
}

}  // namespace

std::vector<std::string> profile_value_notes(std::FILE* file, std::size_t line_limit,
                                             bool credentials_in_profile) {
  // The keys view the labels in kProfileFields, which outlive the map. A later line with the same
  // label overwrites the earlier value.
  std::map<std::string_view, std::string> values;  // the last value of each label
  platform::TextLines lines(file, kProfileFileLimit);
  std::fclose(file);
  // The run's own message says it: Error 1008.
  if (lines.too_large()) return {};
  std::string buffer;
  while (lines.next(line_limit, buffer)) {
    std::string_view line = until_nul(buffer);
    if (line.size() < kLabelWidth) continue;
    for (const ProfileField& field : kProfileFields) {
      if (line.substr(0, kLabelWidth) != field.label) continue;
      values[field.label] = std::string(
          line.size() > kValueColumn ? cut(line.substr(kValueColumn), kValueLimit) : "");
    }
  }
  std::vector<std::string> notes;
  for (const ProfileField& field : kProfileFields) {
    auto found = values.find(field.label);
    const std::string value = found == values.end() ? "" : found->second;
    const bool password = is(field, &ConnectionParameters::password);
    if (!credentials_in_profile && (password || is(field, &ConnectionParameters::user))) continue;
    // For example, "sapbin01  " trims to 8 of its 10 characters, so blanks is 2.
    const std::size_t blanks = value.size() - trim_trailing_blanks(value).size();
    if (blanks > 0) notes.push_back(trailing_blank_note(field, value, blanks));
    // A password's length is that of its plain text, which the run checks.
    if (password || value.size() >= field.minimum_length) continue;
    const std::string name = field_name(field);
    const std::string minimum = std::to_string(field.minimum_length) +
                                (field.minimum_length == 1 ? " character" : " characters");
    // A label that never occurred and one with a short value get different wording; only the
    // second quotes the value.
    if (found == values.end()) {
      // A missing user has a message of its own (Error 1006).
      if (is(field, &ConnectionParameters::user)) continue;
      notes.push_back(name + " is missing: at least " + minimum + " needed (Error 1003)");
    } else {
      notes.push_back(name + " \"" + value + "\" is too short: at least " + minimum +
                      " needed (Error 1003)");
    }
  }
  return notes;
}

}  // namespace kestrovan
