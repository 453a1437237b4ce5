/*
 * Decides whether a working directory is System32 as seen by a 32-bit process on 64-bit Windows,
 * and builds the note that names the folder its files go to instead. On other systems the note is
 * always empty.
 */
#include "platform/redirection.h"

#include "common/text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrovan::platform {

namespace {

std::string without_final_backslash(std::string folder) {
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

}  // namespace

bool is_redirected_folder(const std::string& folder, const std::string& system_folder,
                          bool redirected) {
  return redirected && !system_folder.empty() &&
         equals_ignoring_case(without_final_backslash(folder),
                              without_final_backslash(system_folder));
}

std::string redirection_note(const std::string& folder) {
#ifdef _WIN32
  BOOL wow64 = FALSE;
  // If the process's bitness cannot be told, no note is given.
  if (!IsWow64Process(GetCurrentProcess(), &wow64)) return "";
  char system[MAX_PATH];
  UINT length = GetSystemDirectoryA(system, sizeof system);
  if (length == 0 || length >= sizeof system) return "";
  if (!is_redirected_folder(folder, std::string(system, length), wow64 != FALSE)) return "";
  char wow[MAX_PATH];
  length = GetSystemWow64DirectoryA(wow, sizeof wow);
  // Falls back to the folder's plain name when its full path cannot be told.
  std::string target = length == 0 || length >= sizeof wow ? "SysWOW64" : std::string(wow, length);
  return "Windows redirects this 32-bit sensor's files from " + std::string(system, length) +
         " to " + target + ": SapRfc.ini, Dev_Rfc.Trc, SapSim.ini and profiles named without " +
         "a folder are there";
#else
  (void)folder;
  return "";
#endif
}

}  // namespace kestrovan::platform
