// The built-in library's functions, linked into the sensor.
#include "rfc/classic/classic_functions.h"

namespace kestrovan {

RfcFunctions builtin_rfc_functions() {
  RfcFunctions functions;
#define KESTROVAN_BUILTIN(member, function, bytes, called) functions.member = &::function;
  KESTROVAN_CLASSIC_FUNCTIONS(KESTROVAN_BUILTIN)
#undef KESTROVAN_BUILTIN
  return functions;
}

}  // namespace kestrovan
