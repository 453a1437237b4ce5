// The profile: a text file of labelled lines. The first 12 characters of a
// line are its label ("Destination:", "Client.....:", ...), the 13th is
// skipped whatever it is, and the value is the text from the 14th character
// on, at most 60 characters, not trimmed. Lines without a label are ignored;
// the last occurrence of a label wins. The user is upper-cased; the password
// is stored scrambled and restored while reading.
//
// A fault is reported with its message; a global-listing run only counts
// it, a single-profile run reports it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "profiles/connection_parameters.h"

namespace kestrovan {

inline constexpr std::size_t kLabelWidth = 12;
inline constexpr std::size_t kValueColumn = 13;  // 0-based: the 14th character
inline constexpr std::size_t kValueLimit = 60;
// Characters a read takes of a line: a longer line arrives in pieces.
inline constexpr std::size_t kSingleRunLineLimit = 159;
inline constexpr std::size_t kGlobalRunLineLimit = 199;
// A profile beyond this size is refused (Error 1008) without being read: a
// real one holds a few hundred bytes.
inline constexpr std::size_t kProfileFileLimit = 1024 * 1024;

// What keeps a profile from being read: a file beyond kProfileFileLimit
// (Error 1008, no field read), or a bad password (Error 1004, 1005).
struct ProfileFault {
  bool too_large = false;
  std::string message;
};

// Reads the whole profile from `file` (which it closes) into `parameters`,
// overwriting only the fields whose labels occur, in pieces of at most
// `line_limit` characters. Fails with the first fault.
std::optional<ProfileFault> read_profile(std::FILE* file, const std::string& profile_name,
                                         std::size_t line_limit, ConnectionParameters& parameters);

// The profile's fields, in the order of the completeness check: each
// field's label, where its value goes and its minimum length in characters.
struct ProfileField {
  std::string_view label;
  std::string ConnectionParameters::*member;
  std::size_t minimum_length;
};
inline const ProfileField kProfileFields[] = {
    {"Extcompany.:", &ConnectionParameters::extcompany, 2},
    {"Destination:", &ConnectionParameters::destination, 3},
    {"Client.....:", &ConnectionParameters::client, 3},
    {"User.......:", &ConnectionParameters::user, 2},
    {"Password...:", &ConnectionParameters::password, 2},
    {"Language...:", &ConnectionParameters::language, 1},
    {"Mode.......:", &ConnectionParameters::mode, 3},
    {"Hostname...:", &ConnectionParameters::hostname, 2},
    {"Sysnr......:", &ConnectionParameters::sysnr, 2},
    {"Gwhost.....:", &ConnectionParameters::gwhost, 2},
    {"Gwservice..:", &ConnectionParameters::gwservice, 2},
};

// The field's name as messages show it: "Client.....:" -> "Client".
std::string field_name(const ProfileField& field);

// The completeness check: user, then password, then every field's minimum
// length. Fails with the message of the first failing step. Without
// `credentials_in_profile` (they come from PRTG, profiles/prtg_credentials.h)
// user and password are not checked: a profile without them is complete.
Failure check_profile(const ConnectionParameters& parameters, const std::string& profile_name,
                      bool credentials_in_profile = true);

}  // namespace kestrovan
