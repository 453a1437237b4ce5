// What the NetWeaver RFC library's answers mean for the sensor: the message
// of a failed call or interface lookup, whether the library has closed the
// connection itself, why a logon failed, the one-line hint taken from its
// error record (in plain words for a function module the system lacks), and
// whether its release needs logons and first lookups made one at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "nwrfc_api.h"
#include "rfc/logon_failure.h"

namespace kestrovan {

// The most bytes of the library's text a hint carries (after " - ").
inline constexpr std::size_t kNetWeaverHintLimit = 512;

// The classic path's message for a failed RfcInvoke with `error`: Error 1012
// with the exception's name (`key`) for an ABAP exception, 1013 for a dump,
// an ABAP message or a class exception, 1014 for a failed, closed, timed-out
// or cancelled connection, 1015 for anything else.
std::string invoke_failure_message(const nwrfc::RFC_ERROR_INFO& error);

// The message of a failed interface lookup, as the classic path reports the
// same cause at the call: an unknown function module or a missing
// authorization is a system exception; otherwise as for RfcInvoke, except
// that an ABAP exception of the lookup is no exception of the call.
std::string lookup_failure_message(const nwrfc::RFC_ERROR_INFO& error);

// Whether the library has ended the connection when a lookup
// (RfcGetFunctionDesc) or a call (RfcInvoke) failed with `error`, as SAP's
// own bindings take it: the codes of a broken, closed or cancelled
// connection, a dump, an ABAP message, an invalid handle or an external
// failure, or the groups of a runtime, logon, communication or external
// runtime failure. The handle is then never closed again: its address may
// already belong to another connection. (The other calls answer local
// faults with the group of an external runtime failure, the connection
// still open.)
bool connection_ended(const nwrfc::RFC_ERROR_INFO& error);

// Why a logon failed with `error`. SAP refused the credentials when the
// code, the group or the key says so, whatever the others say: older patch
// levels answer some refusals with RFC_OK and the key alone. A text that
// holds `password` is withheld, the key standing in (common/secret_text.h).
LogonFailure classify_netweaver_logon(const nwrfc::RFC_ERROR_INFO& error,
                                      std::string_view password = {});

// " - " and one line of the library's text: of `message` the line starting
// "ERROR" without that word (what a network failure says happened), else its
// first line; `key` when `message` is empty; cut at a whole character. A
// line that holds `password` is withheld, the key standing in.
std::string netweaver_hint(const nwrfc::RFC_ERROR_INFO& error, std::string_view password = {});

// The key of a lookup refused because the system has no such function module.
inline constexpr std::string_view kFunctionNotFoundKey = "FU_NOT_FOUND";

// The hint of a failed interface lookup of `function`: in plain words, with
// the key, when the system has no such function module (key FU_NOT_FOUND,
// whatever the code: " - function module X does not exist in this system
// (FU_NOT_FOUND)"); otherwise netweaver_hint().
std::string lookup_failure_hint(const nwrfc::RFC_ERROR_INFO& error, std::string_view function,
                                std::string_view password = {});

// Whether a release RfcGetVersion reports (major 7500 and patch level for
// 7.50; 7200 for 7.20) may crash when threads log on or look interfaces up
// at once: before 7.50 patch level 13, and when unknown (all zero).
bool needs_one_logon_at_a_time(unsigned major, unsigned minor, unsigned patch_level);

}  // namespace kestrovan
