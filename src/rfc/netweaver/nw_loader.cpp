#include <cstdio>

#include "platform/shared_library.h"
#include "rfc/netweaver/nw_functions.h"

namespace kestrovan {

namespace {

// Longer than the longest decorated name, "_RfcGetFunctionDesc@12".
constexpr std::size_t kDecoratedNameLimit = 48;

template <typename Function>
bool resolve(void* library, const char* name, unsigned argument_bytes, Function& slot) {
  void* address = platform::shared_library_function(library, name);
  if (!address && platform::kDecoratedStdcallNames) {
    // "_RfcInvoke@12" as Microsoft's compilers export it, "RfcInvoke@12" as GNU's.
    char decorated[kDecoratedNameLimit];
    std::snprintf(decorated, sizeof decorated, "_%s@%u", name, argument_bytes);
    address = platform::shared_library_function(library, decorated);
    if (!address) address = platform::shared_library_function(library, decorated + 1);
  }
  slot = reinterpret_cast<Function>(address);
  return address != nullptr;
}

}  // namespace

Failure resolve_netweaver_functions(void* library, const std::string& name,
                                    NetWeaverFunctions& functions) {
  NetWeaverFunctions loaded;
  const char* missing = nullptr;
#define KESTROVAN_NEED(member, function, bytes) \
  if (!missing && !resolve(library, #function, bytes, loaded.member)) missing = #function;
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
