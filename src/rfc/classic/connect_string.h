// The connect string of a classic logon through a per-destination file:
// "CLIENT=c USER=u PASSWD=p LANG=D DEST=d", user and password unpadded.
//
// The string has no quoting: a value ends at the first blank, and a library
// may take '=' or a quote in it for syntax. A value holding a blank, '=', a
// single or double quote or a control character would reach the library cut
// or as another field (a password "x USER=y" changes the user), so such a
// value is refused before any logon, with a message that names the field and
// the profile (or the variable of PRTG's environment it came from) but never
// the value.
#pragma once

#include <string>
#include <string_view>

#include "common/failure.h"
#include "rfc/logon_plan.h"

namespace kestrovan {

std::string make_connect_string(const LogonPlan& plan);

// True when the connect string carries `value` unchanged as one field.
bool fits_connect_string(std::string_view value);

// Error 1062 for the first of CLIENT, USER, PASSWD and DEST that does not
// fit, naming the field, the plan's profile (or the variable the value came
// from) and its per-destination file; nothing when all fit.
Failure connect_string_fault(const LogonPlan& plan);

}  // namespace kestrovan
