#include "platform/shared_library.h"
#include "rfc/classic/classic_functions.h"

namespace kestrovan {

Failure resolve_rfc_functions(void* library, const std::string& name, RfcFunctions& functions) {
  RfcFunctions loaded;
  const char* missing = nullptr;
  // A function the sensor never calls is taken when it is there, and not
  // missed when it is not.
  auto need = [&](const char* function, unsigned argument_bytes, bool called, auto& slot) {
    if (!missing && !platform::resolve_stdcall_function(library, function, argument_bytes, slot) &&
        called)
      missing = function;
  };
#define KESTROVAN_NEED(member, function, bytes, called) \
  need(#function, bytes, called, loaded.member);
  KESTROVAN_CLASSIC_FUNCTIONS(KESTROVAN_NEED)
#undef KESTROVAN_NEED
  if (missing) return "Error 1042: RFC-Library " + name + " lacks " + missing + "...";
  loaded.file = platform::shared_library_file(library);
  functions = loaded;
  return std::nullopt;
}

}  // namespace kestrovan
