// The classic RFC API beneath the seam (rfc/sap_session.h): a session is one
// RfcConnection, opened with logon options (RfcOpen) or, through a
// per-destination file, with a connect string after SapRfc.ini was written
// from it (RfcOpenEx, rfc/classic/sap_rfc_ini.h); its calls are
// RFC_SYSTEM_INFO and DB02_DB4_GET_INFO through the classic calls, its
// failure hint comes from Dev_Rfc.Trc. The library's review stops a plan
// whose values the connect string cannot carry. The run's library object
// holds the type handles of the installed structures, which its sessions
// share.
#pragma once

#include <memory>

#include "rfc/sap_session.h"

namespace kestrovan {

inline constexpr std::string_view kClassicApiName = "classic";

// The classic library bound now, for one run.
std::unique_ptr<RfcLibrary> classic_rfc_library();

// Takes the loaded `library` (named `name` in messages) as a classic one:
// resolves what the sensor calls (Error 1042 names what it lacks) and, when
// `bind`, makes it the library of every later classic call.
Failure bind_classic_library(void* library, const std::string& name, bool bind,
                             RfcLibraryIdentity& identity);

}  // namespace kestrovan
