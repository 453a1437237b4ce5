// Which API a loaded RFC library offers, decided once when it is loaded, and
// which one the process bound: the classic API or the NetWeaver API.
#include <atomic>

#include "platform/platform.h"
#include "platform/shared_library.h"
#include "rfc/classic/classic_session.h"
#include "rfc/netweaver/nw_session.h"
#include "rfc/sap_session.h"

namespace kestrovan {

namespace {

// The argument bytes of the two functions that tell the APIs apart.
constexpr unsigned kOpenConnectionBytes = 12;
constexpr unsigned kOpenBytes = 4;

std::atomic<bool> netweaver_bound{false};

bool exports(void* library, const char* name, unsigned argument_bytes) {
  return platform::stdcall_library_function(library, name, argument_bytes) != nullptr;
}

// The executable's folder, where sapnwrfc.ini belongs.
std::string executable_folder() {
  std::string path = platform::executable_path();
  std::size_t end = path.find_last_of("/\\");
  return end == std::string::npos ? std::string(".") : path.substr(0, end);
}

}  // namespace

Failure load_rfc_library(const std::string& name, bool bind, RfcLibraryIdentity& identity,
                         platform::LibrarySearch* search) {
  std::string reason;
  void* library = platform::load_shared_library(name, reason, search);
  if (!library) return "Error 1041: RFC-Library " + name + " cannot be loaded (" + reason + ")...";
  if (exports(library, "RfcOpenConnection", kOpenConnectionBytes)) {
    Failure error = bind_netweaver_library(library, name, executable_folder(), bind, identity);
    if (!error && bind) netweaver_bound = true;
    return error;
  }
  if (exports(library, "RfcOpen", kOpenBytes)) {
    Failure error = bind_classic_library(library, name, bind, identity);
    if (!error && bind) netweaver_bound = false;
    return error;
  }
  return "Error 1042: RFC-Library " + name + " lacks RfcOpenConnection...";
}

std::unique_ptr<RfcLibrary> bound_rfc_library() {
  return netweaver_bound ? netweaver_rfc_library() : classic_rfc_library();
}

}  // namespace kestrovan
