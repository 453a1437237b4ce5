// The choice of the RFC library a run binds (rfc/sap_session.h).
#include "common/text.h"
#include "platform/platform.h"
#include "platform/shared_library.h"
#include "rfc/sap_session.h"

namespace kestrovan {

namespace {

// The executable's folder with its separator, and its file name.
void split_executable(std::string& folder, std::string& name) {
  const std::string path = platform::executable_path();
  const std::size_t end = path.find_last_of("/\\");
  // The folder keeps its trailing separator so that folder plus file is a path; a path with no
  // separator leaves the folder empty.
  folder = end == std::string::npos ? std::string() : path.substr(0, end + 1);
  name = end == std::string::npos ? path : path.substr(end + 1);
}

}  // namespace

LibraryChoice choose_rfc_library(const std::string& setting) {
  // The built-in keyword, in any case, chooses the built-in library, shown as an empty file name;
  // any other non-empty setting is used as written.
  if (equals_ignoring_case(setting, kBuiltInLibrarySetting)) {
    return {"", "RfcLibrary=" + setting};
  }
  if (!setting.empty()) return {setting, "RfcLibrary=" + setting};
  std::string folder, program;
  split_executable(folder, program);
  // With no setting the NetWeaver file is tried before the classic one, and only the bare file
  // name is returned, not its path.
  for (std::string_view file :
       {platform::kSapNetWeaverLibraryFile, platform::kSapClassicLibraryFile}) {
    if (!folder.empty() && platform::can_open(folder + std::string(file))) {
      return {std::string(file),
              "no RfcLibrary= line: " + std::string(file) + " beside " + program};
    }
  }
  return {"", "no RfcLibrary= line, and no SAP RFC library beside " + program};
}

}  // namespace kestrovan
