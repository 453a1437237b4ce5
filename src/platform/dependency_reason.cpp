/*
 * Builds the one-line reason for a library Windows will not load. It takes the DLL the dependency
 * walk blames, or for error 193 falls back to one loaded with a passed-over copy, describes that
 * DLL's state, and appends the remedy for its name.
 */
#include "platform/dependency_reason.h"

namespace kestrovan::platform {

std::string remedy_text(DependencyRemedy remedy, unsigned program_bits,
                        const std::string& library_name) {
  switch (remedy) {
    case DependencyRemedy::kNone:
      return {};
    case DependencyRemedy::kVisualCpp2013Runtime:
      // 64 gives x64, and every other bit count gives x86.
      return std::string("install Microsoft's Visual C++ 2013 runtime (") +
             (program_bits == 64 ? "x64" : "x86") + ")";
    case DependencyRemedy::kSdkLibFolder:
      // Leaves the switch for the shared return below, which any value outside the listed cases
      // also reaches.
      break;
  }
  return "copy every DLL of the SDK's lib folder beside " + library_name;
}

std::string dependency_failure_reason(unsigned long code, const DependencyWalk& walk,
                                      const std::string& library_name, unsigned program_bits) {
  constexpr unsigned long kBadFormat = 193;
  const DependencyEntry* failure = first_load_failure(walk);
  // The fallback applies only when the walk names no failure and the code is 193.
  if (!failure && code == kBadFormat) {
    for (const DependencyEntry& entry : walk.entries) {
      if (entry.at_load && !entry.passed_over.empty()) {
        failure = &entry;
        break;
      }
    }
  }
  if (!failure) return {};
  std::string what;
  switch (failure->state) {
    // Both states report the passed-over copy of the other bitness, including a DLL that was found
    // but skipped a copy.
    case DependencyState::kOtherBitness:
    case DependencyState::kFound:
      what = "is not a " + std::to_string(program_bits) + "-bit library (" + failure->passed_over +
             ")";
      break;
    case DependencyState::kNoLibrary:
      what = "is no valid Windows library (" + failure->path + ")";
      break;
    // Every other state is reported as a missing DLL.
    default:
      what = "is missing";
      break;
  }
  return "error " + std::to_string(code) + ": " + failure->name + ", which " +
         failure->imported_by + " needs, " + what + ": " +
         remedy_text(remedy_for(failure->name), program_bits, library_name);
}

}  // namespace kestrovan::platform
