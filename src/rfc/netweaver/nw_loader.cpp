/*
 * Resolves every listed NetWeaver function into a scratch table and copies it into the caller's
 * table only when all were found, so a failed load leaves the caller's table unchanged.
 */
#include "platform/shared_library.h"
#include "rfc/netweaver/nw_functions.h"

namespace kestrovan {

Failure resolve_netweaver_functions(void* library, const std::string& name,
                                    NetWeaverFunctions& functions) {
  NetWeaverFunctions loaded;
  const char* missing = nullptr;
// Once one function is missing, the rest are skipped, so the message names the first missing
// function in list order.
#define KESTROVAN_NEED(member, function, bytes)                                                  \
  if (!missing && !platform::resolve_stdcall_function(library, #function, bytes, loaded.member)) \
    missing = #function;
  KESTROVAN_NETWEAVER_FUNCTIONS(KESTROVAN_NEED)
#undef KESTROVAN_NEED
  if (missing) return "Error 1042: RFC-Library " + name + " lacks " + missing + "...";
  loaded.file = platform::shared_library_file(library);
  functions = loaded;
  return std::nullopt;
}

NetWeaverFunctions& bound_netweaver_functions() {
  static NetWeaverFunctions* const functions = new NetWeaverFunctions();
  return *functions;
}

}  // namespace kestrovan
