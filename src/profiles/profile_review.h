// A second look at a profile for the set-up check: values that pass the
// reading but make a run fail in a way the run's message does not explain.
// Each note names the field and the consequence:
//   - a value that ends in blanks (they are part of the value: a password
//     then has no valid stored form, Error 1004; SAP knows no host name
//     with a blank at its end);
//   - a value shorter than its field's minimum, or missing (Error 1003).
// The profile is read as a run reads it (same labels, columns and limits);
// a password never appears in a note.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrovan {

// Notes on the profile in `file` (which it closes), read in pieces of at most
// `line_limit` characters; empty when nothing stands out, or when the file
// is beyond kProfileFileLimit (the run then stops with Error 1008). Without
// `credentials_in_profile` (they come from PRTG), none on the user and the
// password, which the logon does not take.
std::vector<std::string> profile_value_notes(std::FILE* file, std::size_t line_limit,
                                             bool credentials_in_profile = true);

}  // namespace kestrovan
