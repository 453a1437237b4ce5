/*
 * Builds the ordered folder lists that the dependency walk searches. Each candidate folder gets a
 * trailing separator and is dropped when empty or already listed, compared with letter case aside.
 * It is flagged as Windows' own when it matches a system or system-alias folder.
 * import_search_order starts with the library's folder, and bare_name_search_order puts the
 * executable's folder before that; both then append the system folders and PATH's absolute
 * folders. windows_dll_folders is the only function that asks the running system.
 */
#include "platform/dll_search.h"

#include <cstdlib>

#include "platform/pe_imports.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrovan::platform {

namespace {

bool separator(char c) { return c == '\\' || c == '/'; }

// "C:\sap" becomes "C:\sap\"; "C:/x/" and the empty string stay as they are.
std::string with_separator(std::string folder) {
  if (!folder.empty() && !separator(folder.back())) folder += '\\';
  return folder;
}

// Folder names compare as DLL names do: ASCII letter case aside.
bool same_folder(const std::string& a, const std::string& b) { return same_dll_name(a, b); }

// A folder keeps its first place. If the library lies in system32, that folder comes first,
// flagged as system, and its later occurrence is skipped.
void add(DllSearchOrder& order, const std::string& folder, const WindowsDllFolders& folders) {
  if (folder.empty()) return;
  std::string entry = with_separator(folder);
  for (const DllSearchFolder& known : order) {
    if (same_folder(known.folder, entry)) return;
  }
  bool system = false;
  // system_alias folders only set the flag and are never added to the order themselves.
  for (const auto* list : {&folders.system, &folders.system_alias}) {
    for (const std::string& own : *list) system |= same_folder(with_separator(own), entry);
  }
  order.push_back({entry, system});
}

void add_windows_folders(DllSearchOrder& order, const WindowsDllFolders& folders) {
  for (const std::string& folder : folders.system) add(order, folder, folders);
  for (const std::string& folder : folders.path) add(order, folder, folders);
}

}  // namespace

bool absolute_windows_path(std::string_view path) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // "C:\x" matches as a drive path, and "\\server" and "\x" match through their leading separator.
  // "C:x" is relative and rejected.
  bool drive = path.size() >= 3 && letter(path[0]) && path[1] == ':' && separator(path[2]);
  return drive || (!path.empty() && separator(path[0]));
}

std::vector<std::string> absolute_path_folders(std::string_view path) {
  std::vector<std::string> folders;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find(';', at);
    if (end == std::string_view::npos) end = path.size();
    std::string_view entry = path.substr(at, end - at);
    // Quotes come off only when they enclose the whole entry, so an entry with one stray quote
    // fails the absolute test.
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') {
      entry = entry.substr(1, entry.size() - 2);
    }
    if (absolute_windows_path(entry)) folders.push_back(with_separator(std::string(entry)));
    at = end + 1;
  }
  return folders;
}

std::string dll_folder_of(const std::string& path) {
  std::size_t last = path.find_last_of("\\/");
  // "C:\sap\x.dll" gives "C:\sap\", with its separator, the same form the order's folders take.
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

DllSearchOrder import_search_order(const std::string& library_folder,
                                   const WindowsDllFolders& folders) {
  DllSearchOrder order;
  add(order, library_folder, folders);
  add_windows_folders(order, folders);
  return order;
}

DllSearchOrder bare_name_search_order(const std::string& executable_folder,
                                      const std::string& library_folder,
                                      const WindowsDllFolders& folders) {
  DllSearchOrder order;
  add(order, executable_folder, folders);
  add(order, library_folder, folders);
  add_windows_folders(order, folders);
  return order;
}

WindowsDllFolders windows_dll_folders() {
  WindowsDllFolders folders;
#ifdef _WIN32
  char buffer[MAX_PATH];
  UINT length = GetSystemDirectoryA(buffer, MAX_PATH);
  // A result of 0 means the call failed, and a result of MAX_PATH or more means the buffer was too
  // small; either way the folder is left out.
  if (length > 0 && length < MAX_PATH) folders.system.push_back(with_separator({buffer, length}));
  length = GetWindowsDirectoryA(buffer, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    std::string windows = with_separator({buffer, length});
    // The 16-bit system folder is the Windows folder plus "System\".
    folders.system.push_back(windows + "System\\");
    folders.system.push_back(windows);
  }
#ifndef _WIN64
  // Fails on 32-bit Windows, which has no SysWOW64.
  length = GetSystemWow64DirectoryA(buffer, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    folders.system_alias.push_back(with_separator({buffer, length}));
  }
#endif
  // Elsewhere than on Windows every list stays empty, so an order holds only the folders passed
  // in.
  if (const char* path = std::getenv("PATH")) folders.path = absolute_path_folders(path);
#endif
  return folders;
}

}  // namespace kestrovan::platform
