// How the NetWeaver front's API functions are defined: exported under their
// plain names when built as a shared library of the vendor's shape
// (RFCSIM_SHARED), ordinary functions in the static library for tests.
#pragma once

#include "nwrfc_api.h"

#if defined(RFCSIM_SHARED) && defined(_WIN32)
#define NWRFCSIM_EXPORT __declspec(dllexport)
#elif defined(RFCSIM_SHARED)
#define NWRFCSIM_EXPORT __attribute__((visibility("default")))
#else
#define NWRFCSIM_EXPORT
#endif
