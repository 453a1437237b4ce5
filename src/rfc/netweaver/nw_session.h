// SAP's NetWeaver RFC API beneath the seam (rfc/sap_session.h): a session is
// one RfcOpenConnection with the logon parameters made from the plan
// (rfc/netweaver/nw_parameters.h; the library's review refuses a plan they
// cannot carry), its calls look the two function modules' interfaces
// up in the system and read the results by field and table name; its failure
// hint is one line of the library's error record, in plain words for a
// function module the system lacks. Texts come as UTF-16 and
// go up as UTF-8. The API has no error handler and writes no trace the sensor
// reads or removes (its dev_rfc.log belongs to the library).
//
// Threads: releases before 7.50 patch level 13 (or unknown) make logons and
// the first lookup of each interface in each system one at a time,
// process-wide; the time limit ends a wait that runs too long.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "rfc/sap_session.h"

namespace kestrovan {

inline constexpr std::string_view kNetWeaverApiName = "netweaver";

// The NetWeaver library bound now, for one run.
std::unique_ptr<RfcLibrary> netweaver_rfc_library();

// Takes the loaded `library` (named `name` in messages) as a NetWeaver one:
// resolves what the sensor calls (Error 1042), points it at `ini_folder`
// for its sapnwrfc.ini (Error 1090 when it refuses), reads its release
// and, when `bind`, makes it the library of every later NetWeaver call.
Failure bind_netweaver_library(void* library, const std::string& name,
                               const std::string& ini_folder, bool bind,
                               RfcLibraryIdentity& identity);

}  // namespace kestrovan
