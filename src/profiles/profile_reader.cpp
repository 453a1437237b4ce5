/*
 * Fills ConnectionParameters from a profile file and checks the result. read_profile matches each
 * line's first 12 characters against kProfileFields and writes the value through that entry's
 * member pointer. It unscrambles the password and upper-cases the user on the way. check_profile
 * then applies the same table's minimum lengths, and field_name gives the short names that
 * messages use.
 */
#include "profiles/profile_reader.h"

#include <string_view>

#include "common/text.h"
#include "platform/line_reader.h"
#include "profiles/password.h"

namespace kestrovan {

std::optional<ProfileFault> read_profile(std::FILE* file, const std::string& profile_name,
                                         std::size_t line_limit, ConnectionParameters& parameters) {
  std::string buffer;
  Failure error;
  // The size is judged before any line is read, so a refused file leaves every field of parameters
  // as it was.
  platform::TextLines lines(file, kProfileFileLimit);
  if (lines.too_large()) {
    std::fclose(file);
    return ProfileFault{true, "Error 1008: Profile " + profile_name + " is larger than " +
                                  platform::size_limit_text(kProfileFileLimit) + "..."};
  }
  // Every line is read, also after a bad password: a global run shows the
  // fields of an invalid profile in its progress line.
  while (lines.next(line_limit, buffer)) {
    // Text ends at a zero byte, as in every C string the value passes through.
    std::string_view line = until_nul(buffer);
    if (line.size() < kLabelWidth) continue;
    std::string_view label = line.substr(0, kLabelWidth);
    // The value starts at index 13, so "Client.....:100" yields "00". A line of 13 characters or
    // fewer yields an empty value, which still overwrites the field.
    std::string value(line.size() > kValueColumn ? cut(line.substr(kValueColumn), kValueLimit)
                                                 : std::string_view());
    for (const ProfileField& field : kProfileFields) {
      if (label != field.label) continue;
      if (field.member == &ConnectionParameters::user) {
        parameters.user = to_upper(value);
      } else if (field.member == &ConnectionParameters::password) {
        // An empty password clears the field without unscrambling, so check_profile later reports
        // Error 1007 instead.
        if (value.empty()) {
          parameters.password.clear();
          break;
        }
        std::string password;
        PasswordStatus status = unscramble_password(value, password);
        if (status == PasswordStatus::kOk) {
          // Only a good password is stored; after a bad one the field keeps whatever it held
          // before the call.
          parameters.password = password;
        } else if (error) {
          // The first bad password is the one reported.
        } else if (status == PasswordStatus::kInvalid) {
          error = "Error 1004: Invalid Password in Profile " + profile_name + " found...";
        } else {
          error = "Error 1005: Wrong Password in Profile " + profile_name + " found...";
        }
      } else {
        parameters.*field.member = value;
      }
      break;
    }
  }
  // The file is closed on both return paths, because the function takes it over from the caller.
  std::fclose(file);
  if (!error) return std::nullopt;
  return ProfileFault{false, *error};
}

std::string field_name(const ProfileField& field) {
  // Cuts the label at its first '.' or ':', so "Destination:" gives "Destination".
  return std::string(field.label.substr(0, field.label.find_first_of(".:")));
}

Failure check_profile(const ConnectionParameters& parameters, const std::string& profile_name,
                      bool credentials_in_profile) {
  Failure error;
  // User comes before password, which comes before lengths: a profile without its user reports
  // Error 1006 even when other fields are also too short.
  if (credentials_in_profile && parameters.user.empty()) {
    error = "Error 1006: Username in Profile " + profile_name + " is missing...";
  } else if (credentials_in_profile && parameters.password.empty()) {
    error = "Error 1007: Password in Profile " + profile_name + " is missing...";
  } else {
    for (const ProfileField& field : kProfileFields) {
      const bool credential = field.member == &ConnectionParameters::user ||
                              field.member == &ConnectionParameters::password;
      if (credential && !credentials_in_profile) continue;
      // The first too-short field in table order decides. For example, a password that unscrambles
      // to "a" is below its minimum of 2 and gives Error 1003.
      if ((parameters.*field.member).size() < field.minimum_length) {
        error = "Error 1003: Invalid Parameter(s) at " + profile_name + " found...";
        break;
      }
    }
  }
  return error;
}

}  // namespace kestrovan
