#include "platform/shared_library.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/file_checks.h"
#include "platform/library_header.h"
#include "platform/platform.h"

#ifdef _WIN32
#include "platform/dependency_reason.h"
#include "platform/dependency_walk.h"
#include "platform/dll_search.h"
#include "platform/pe_exports.h"
#include "platform/system_file_probe.h"
#endif

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace kestrovan::platform {

namespace {

bool has_folder(const std::string& name) {
#ifdef _WIN32
  return name.find_first_of("\\/:") != std::string::npos;
#else
  return name.find('/') != std::string::npos;
#endif
}

std::string executable_folder() {
  std::string executable = executable_path();
  std::size_t last = executable.find_last_of(std::string("/") + kDirSeparator);
  return last == std::string::npos ? std::string() : executable.substr(0, last + 1);
}

// The file a name with a folder stands for: an absolute path as given, a
// relative one below the executable's folder. Empty when that folder cannot
// be told: the working directory is never the base.
std::string path_for(const std::string& name) {
  std::string path = name;
  if (!is_absolute_path(name)) {
    std::string folder = executable_folder();
    if (folder.empty()) return {};
    path = folder + name;
  }
#ifdef _WIN32
  // The altered search of LoadLibraryExW takes backslashes only.
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
#endif
  return path;
}

#ifdef _WIN32

// Adds `folder` (absolute, or else left out) to `folders` unless it is there.
void add_folder(std::vector<std::string>& folders, std::string folder) {
  if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"') {
    folder = folder.substr(1, folder.size() - 2);
  }
  if (!is_absolute_path(folder)) return;  // "", ".", "bin": the working directory's
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  for (const std::string& known : folders) {
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, known.c_str(), -1, folder.c_str(), -1) ==
        CSTR_EQUAL) {
      return;
    }
  }
  folders.push_back(folder);
}

// The folders Windows' standard search for a DLL looks in, in its order,
// without the working directory: the executable's folder, the system
// folder, the 16-bit system folder, the Windows folder and the absolute
// folders of PATH. Looked at one by one instead of through the system's
// search, which takes the working directory in again wherever
// SetDllDirectoryW(L"") is not honoured (Wine); 32-bit programs then add
// SAP GUI's folders, where SAP GUI up to release 7.50 installs a 32-bit
// librfc32.dll.
std::vector<std::string> bare_name_folders() {
  std::vector<std::string> folders;
  add_folder(folders, executable_folder());
  WindowsDllFolders windows = windows_dll_folders();
  for (const std::string& folder : windows.system) add_folder(folders, folder);
  for (const std::string& folder : windows.path) add_folder(folders, folder);
#ifndef _WIN64
  for (const char* variable : {"ProgramFiles(x86)", "ProgramFiles"}) {
    if (const char* root = std::getenv(variable)) {
      add_folder(folders, std::string(root) + "\\SAP\\FrontEnd\\SAPgui");
    }
  }
#endif
  return folders;
}

// Where a 32-bit librfc32.dll lies that a 64-bit sensor cannot load: SAP
// GUI's folder below %ProgramFiles(x86)% and the 32-bit system folder
// (SysWOW64). Empty for a 32-bit sensor, which searches both itself.
std::vector<std::string> thirty_two_bit_folders() {
  std::vector<std::string> folders;
#ifdef _WIN64
  if (const char* root = std::getenv("ProgramFiles(x86)")) {
    add_folder(folders, std::string(root) + "\\SAP\\FrontEnd\\SAPgui");
  }
  char buffer[MAX_PATH];
  UINT length = GetSystemWow64DirectoryA(buffer, MAX_PATH);
  if (length > 0 && length < MAX_PATH) add_folder(folders, std::string(buffer, length));
#endif
  return folders;
}

// The file behind `path` as the file system resolves it: under the
// redirection of a 32-bit program, System32 is SysWOW64. `path` itself when
// that cannot be told.
std::string final_path(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  char resolved[MAX_PATH * 4];
  DWORD length = GetFinalPathNameByHandleA(file, resolved, sizeof resolved, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (length == 0 || length >= sizeof resolved) return path;
  std::string text(resolved, length);
  // "\\?\C:\..." and "\\?\UNC\server\..." as the user writes them.
  constexpr std::string_view kUncPrefix = "\\\\?\\UNC\\";  // becomes "\\"
  constexpr std::string_view kLocalPrefix = "\\\\?\\";
  if (text.rfind(kUncPrefix, 0) == 0) {
    text.erase(0, kUncPrefix.size() - 2);
    text[0] = '\\';
  } else if (text.rfind(kLocalPrefix, 0) == 0) {
    text.erase(0, kLocalPrefix.size());
  }
  return text;
}

#else

// The executable's folder; then the system's loader searches by name
// (LD_LIBRARY_PATH, its cache, the system's folders: never the working
// directory unless LD_LIBRARY_PATH names it).
std::vector<std::string> bare_name_folders() {
  std::string folder = executable_folder();
  return folder.empty() ? std::vector<std::string>() : std::vector<std::string>{folder};
}

#endif

#ifdef _WIN32

// The reason for the error `code` of loading the library `path` that names
// the DLL it needs that is missing, of the other bitness or damaged, as the
// walk of its imports finds it; empty when the walk finds none.
std::string dependency_reason(DWORD code, const std::string& path) {
  SystemFileProbe probe;
  DependencyWalk walk = walk_dll_dependencies(
      path, import_search_order(dll_folder_of(path), windows_dll_folders()), kProgramBits, probe);
  return dependency_failure_reason(code, walk, dll_file_name(path), kProgramBits);
}

// Which RFC API the library `path` of the other bitness offers, from the
// names it exports.
ForeignApi foreign_api_of(const std::string& path) {
  const PeExports exports = read_pe_exports(SystemFileProbe().read(path, kImageReadLimit));
  if (exports_function(exports, "RfcOpenConnection")) return ForeignApi::kNetWeaver;
  if (exports_function(exports, "RfcOpen") || exports_function(exports, "_RfcOpen@4")) {
    return ForeignApi::kClassic;
  }
  return ForeignApi::kUnknown;
}

// The reason for the error `code` of loading the file `path`. Windows
// refuses a file that is no library, a damaged one and a library of the
// other bitness with the same error 193; the file's header tells which. A
// library of the program's bitness that Windows refuses with 193, or with
// 126, may need a DLL that is of the other bitness or missing: the walk of
// its imports names it.
std::string reason_for(DWORD code, const std::string& path) {
  if (code == ERROR_BAD_EXE_FORMAT) {
    LibraryHeader header = library_header_of_file(path);
    bool own = header == (kProgramBits == 64 ? LibraryHeader::k64Bit : LibraryHeader::k32Bit);
    std::string named = own ? dependency_reason(code, path) : std::string();
    if (!named.empty()) return named;
    const bool other_bitness =
        header == (kProgramBits == 64 ? LibraryHeader::k32Bit : LibraryHeader::k64Bit);
    return bad_format_reason(header, kProgramBits == 64,
                             other_bitness ? foreign_api_of(path) : ForeignApi::kUnknown);
  }
  if (code == ERROR_MOD_NOT_FOUND) {
    std::string named = dependency_reason(code, path);
    return named.empty() ? "error 126: the library or one it needs is missing" : named;
  }
  char text[512] = "";
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return "error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

std::wstring wide(const std::string& text) {
  int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring converted(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, converted.data(), length);
  converted.resize(static_cast<std::size_t>(length) - 1);
  return converted;
}

// Loads the library at the full path `path`. Its own dependencies resolve
// from its folder first: at its loading through the altered search, and
// for those it loads later by bare name through the process's DLL
// directory, which stays set to that folder.
void* load_file(const std::string& path, std::string& reason) {
  std::size_t last = path.find_last_of('\\');
  std::wstring folder = wide(last == std::string::npos ? std::string() : path.substr(0, last + 1));
  if (!folder.empty()) SetDllDirectoryW(folder.c_str());
  HMODULE library = LoadLibraryExW(wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) reason = reason_for(GetLastError(), path);
  return reinterpret_cast<void*>(library);
}

#else

void* load_file(const std::string& path, std::string& reason) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror() starts with the path when the library itself failed: the
    // reason alone is what helps. It starts with another name when a library
    // it is linked against was not found: that name is what helps, with where
    // the system looks for it (a library opened by path does not make its
    // folder searchable).
    std::string error = dlerror();
    const std::string own = path + ": ";
    if (error.rfind(own, 0) == 0) {
      reason = error.substr(own.size());
    } else {
      reason = "it needs " + error + "; ldconfig or LD_LIBRARY_PATH must name its folder";
    }
  }
  return library;
}

void* load_by_system_search(const std::string& name, std::string& reason) {
  return load_file(name, reason);
}

#endif

}  // namespace

void keep_working_directory_out_of_library_search() {
#ifdef _WIN32
  SetDllDirectoryW(L"");
#endif
}

void* load_shared_library(const std::string& name, std::string& reason, LibrarySearch* search) {
  reason = "file not found";
  if (name.empty()) return nullptr;
  auto note = [search](const std::string& place, const char* outcome) {
    if (search) search->places.push_back(place + " (" + outcome + ")");
  };
  // Loads the file at `path` when there is one; false when there is none.
  void* library = nullptr;
  auto load_found = [&](const std::string& path) {
    bool found = can_open(path);
    note(path, found ? "found" : "not found");
    if (found && search) search->found = path;
    if (found) library = load_file(path, reason);
    return found;
  };
  if (has_folder(name)) {
    std::string path = path_for(name);
    if (path.empty()) {
      note(name + " below the executable's folder", "folder unknown");
    } else {
      load_found(path);
    }
    return library;
  }
  for (const std::string& folder : bare_name_folders()) {
    if (load_found(folder + name)) return library;
  }
#ifdef _WIN32
  // A 32-bit copy the 64-bit sensor cannot load: "file not found" alone
  // would send the administrator looking for a file that is there.
  for (const std::string& folder : thirty_two_bit_folders()) {
    std::string path = folder + name;
    if (can_open(path) && library_header_of_file(path) == LibraryHeader::k32Bit) {
      note(path, "a 32-bit copy");
      const ForeignApi api = foreign_api_of(path);
      reason = "file not found; a 32-bit copy is at " + path + ": " +
               (api == ForeignApi::kClassic ? "it needs the 32-bit sensor of the x86 archive"
                                            : bitness_advice(true, api));
      return nullptr;
    }
  }
#else
  // Windows loads a bare name only as a file of one of those folders.
  {
    std::string system_reason;
    library = load_by_system_search(name, system_reason);
    note(name + " by the system's search", library ? "loaded" : "not loaded");
    // Not found by the search: say so plainly, unless the loader found a
    // file and could not load it.
    if (!library && system_reason.find("cannot open shared object file") == std::string::npos) {
      reason = system_reason;
    }
  }
#endif
  return library;
}

std::string shared_library_file(void* library) {
#ifdef _WIN32
  char path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameA(static_cast<HMODULE>(library), path, sizeof path);
  if (length == 0 || length >= sizeof path) return {};
  return final_path(std::string(path, length));
#else
  link_map* map = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  char* full = realpath(map->l_name, nullptr);
  std::string file = full ? full : map->l_name;
  std::free(full);
  return file;
#endif
}

void* shared_library_function(void* library, const char* name) {
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
  return dlsym(library, name);
#endif
}

void* stdcall_library_function(void* library, const char* name, unsigned argument_bytes) {
  void* address = shared_library_function(library, name);
  if (address || !kDecoratedStdcallNames) return address;
  // Longer than any decorated name the sensor looks for.
  constexpr std::size_t kDecoratedNameLimit = 64;
  char decorated[kDecoratedNameLimit];
  std::snprintf(decorated, sizeof decorated, "_%s@%u", name, argument_bytes);
  address = shared_library_function(library, decorated);
  return address ? address : shared_library_function(library, decorated + 1);
}

}  // namespace kestrovan::platform
