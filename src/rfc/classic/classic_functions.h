// The functions of a classic RFC library, listed once (KESTROVAN_CLASSIC_
// FUNCTIONS) and used three times: the table of pointers the classic calls go
// through, its filling with the built-in library's functions, and the loader
// that resolves them in the vendor's library once it is loaded.
//
// Each entry: X(member, function, argument bytes on a 32-bit stack, called).
// The argument bytes are the number in the decorated _stdcall name; a
// function the sensor never calls is not required of a loaded library.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/failure.h"
#include "rfc_api.h"

#define KESTROVAN_CLASSIC_FUNCTIONS(X)                \
  X(open, RfcOpen, 4, true)                           \
  X(open_ex, RfcOpenEx, 8, true)                      \
  X(call, RfcCall, 16, true)                          \
  X(receive, RfcReceive, 16, true)                    \
  X(close, RfcClose, 4, true)                         \
  X(last_error, RfcLastError, 4, true)                \
  X(environment, RfcEnvironment, 4, true)             \
  X(install_structure, RfcInstallStructure, 16, true) \
  X(it_create, ItCreate, 16, true)                    \
  X(it_delete, ItDelete, 4, true)                     \
  X(it_fill, ItFill, 4, true)                         \
  X(it_app_line, ItAppLine, 4, false)                 \
  X(it_get_line, ItGetLine, 8, false)

namespace kestrovan {

struct RfcFunctions {
#define KESTROVAN_SLOT(member, function, bytes, called) decltype(&::function) member = nullptr;
  KESTROVAN_CLASSIC_FUNCTIONS(KESTROVAN_SLOT)
#undef KESTROVAN_SLOT
  // The file of the loaded library; empty for the built-in one.
  std::string file;
};

// The library linked into the sensor (simulated systems from SapSim.ini).
RfcFunctions builtin_rfc_functions();

// Resolves every function of the loaded `library` (`name` for the
// messages), each by its plain name and, on 32-bit Windows, by its decorated
// _stdcall name when the plain one is missing: Error 1042 when it lacks a
// function the sensor calls.
Failure resolve_rfc_functions(void* library, const std::string& name, RfcFunctions& functions);

}  // namespace kestrovan
