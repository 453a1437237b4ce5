#include "platform/dependency_reason.h"

namespace kestrovan::platform {

std::string remedy_text(DependencyRemedy remedy, unsigned program_bits,
                        const std::string& library_name) {
  switch (remedy) {
    case DependencyRemedy::kNone:
      return {};
    case DependencyRemedy::kVisualCpp2013Runtime:
      return std::string("install Microsoft's Visual C++ 2013 runtime (") +
             (program_bits == 64 ? "x64" : "x86") + ")";
    case DependencyRemedy::kSdkLibFolder:
      break;
  }
  return "copy every DLL of the SDK's lib folder beside " + library_name;
}

std::string dependency_failure_reason(unsigned long code, const DependencyWalk& walk,
                                      const std::string& library_name, unsigned program_bits) {
  const DependencyEntry* failure = first_load_failure(walk);
  if (!failure) return {};
  std::string what;
  switch (failure->state) {
    case DependencyState::kOtherBitness:
      what = "is not a " + std::to_string(program_bits) + "-bit library (" + failure->path + ")";
      break;
    case DependencyState::kNoLibrary:
      what = "is no valid Windows library (" + failure->path + ")";
      break;
    default:
      what = "is missing";
      break;
  }
  return "error " + std::to_string(code) + ": " + failure->name + ", which " +
         failure->imported_by + " needs, " + what + ": " +
         remedy_text(failure->remedy, program_bits, library_name);
}

}  // namespace kestrovan::platform
