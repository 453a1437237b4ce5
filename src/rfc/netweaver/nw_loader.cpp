#include "platform/shared_library.h"
#include "rfc/netweaver/nw_functions.h"

namespace kestrovan {

namespace {

// Resolves one function into `slot`. `argument_bytes` is what its arguments
// take on a 32-bit stack, the number in its decorated _stdcall name.
template <typename Function>
bool resolve(void* library, const char* name, unsigned argument_bytes, Function& slot) {
  void* address = platform::stdcall_library_function(library, name, argument_bytes);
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
