// Why a logon through the classic RFC library failed, from its error records:
// the last error's key "RFC_ERROR_LOGON_FAILURE" means refused (the built-in
// library uses the same key), "RFC_ERROR_COMMUNICATION" not reached; a logon
// through RfcOpenEx has a record of its own, classified by its error group.
#pragma once

#include <optional>
#include <string_view>

#include "rfc/logon_failure.h"
#include "rfc_api.h"

namespace kestrovan {

inline constexpr std::string_view kLogonRefusedKey = "RFC_ERROR_LOGON_FAILURE";
inline constexpr std::string_view kNotReachedKey = "RFC_ERROR_COMMUNICATION";

// The failure an error record describes; a text that holds `password` is
// withheld, its key standing in (common/secret_text.h).
LogonFailure classify_logon_error(const RFC_ERROR_INFO& error, std::string_view password = {});

// The failure RfcOpenEx's own record describes, by its error group;
// nothing when the library left the record empty.
std::optional<LogonFailure> classify_open_ex_error(const RFC_ERROR_INFO_EX& error,
                                                   std::string_view password = {});

}  // namespace kestrovan
