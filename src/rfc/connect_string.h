// The connect string of a logon through a per-destination file:
// "CLIENT=c USER=u PASSWD=p LANG=D DEST=d", user and password unpadded.
//
// The string has no quoting: a value ends at the first blank, and a library
// may take '=' or a quote in it for syntax. A value holding a blank, '=', a
// single or double quote or a control character would reach the library cut
// or as another field (a password "x USER=y" changes the user), so such a
// value is refused before any logon, with a message that names the field and
// the profile but never the value.
#pragma once

#include <string>
#include <string_view>

#include "common/failure.h"
#include "profiles/connection_parameters.h"

namespace kestrovan {

std::string make_connect_string(const ConnectionParameters& parameters);

// True when the connect string carries `value` unchanged as one field.
bool fits_connect_string(std::string_view value);

// Error 1062 for the first of CLIENT, USER, PASSWD and DEST that does not
// fit, naming the field, the profile and the per-destination file `ini`;
// nothing when all fit.
Failure connect_string_fault(const ConnectionParameters& parameters,
                             const std::string& profile_name, const std::string& ini);

}  // namespace kestrovan
