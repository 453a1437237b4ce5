/*
 * Carries out the checks the header declares, once for Windows and once for POSIX behind the same
 * signatures. These checks delete only regular files, open a file for reading only when it is a
 * plain file with one name, report which broad group may write to a path, and ask whether this
 * process may create a file in a folder. On Windows the answers come from file attributes, handle
 * information, the access list and an access check with a duplicated process token. On POSIX they
 * come from lstat, fstat, the mode bits and faccessat. On Windows, is_absolute_path follows the
 * DLL search's path rule.
 */
#include "platform/file_checks.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/dll_search.h"

#ifdef _WIN32
#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrovan::platform {

#ifdef _WIN32

void remove_regular_file(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // Missing paths, folders, reparse points such as links, and devices are left alone.
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes &
       (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
    return;
  DeleteFileA(path.c_str());
}

std::FILE* open_plain_file_for_reading(const std::string& path) {
  // The reparse point itself is opened, never what it points to.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION information;
  // A second hard link makes nNumberOfLinks 2, so a file reached through another name is refused
  // just like a link.
  const bool plain =
      GetFileInformationByHandle(handle, &information) && GetFileType(handle) == FILE_TYPE_DISK &&
      !(information.dwFileAttributes &
        (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) &&
      information.nNumberOfLinks == 1;
  // Once this succeeds the descriptor owns the handle, so closing the descriptor closes the handle
  // as well.
  int descriptor = plain ? _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY) : -1;
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "rb");
  // Closing the descriptor also releases the handle it took over.
  if (!file) _close(descriptor);
  return file;
}

namespace {

// Rights that let a holder change what the file or folder holds, or who may.
constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | GENERIC_WRITE |
                                     GENERIC_ALL | WRITE_DAC | WRITE_OWNER | DELETE;

struct Group {
  WELL_KNOWN_SID_TYPE type;
  const char* name;
};

// The groups counted as others. Administrators and the owner are not among them, so their write
// rights never produce an answer.
constexpr Group kOthers[] = {{WinWorldSid, "Everyone"},
                             {WinBuiltinUsersSid, "Users"},
                             {WinAuthenticatedUserSid, "Authenticated Users"}};

}  // namespace

std::string writable_by_others(const std::string& path) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  std::string found;
  // No access list at all lets everyone do anything.
  if (!dacl) found = "Everyone may write (no access list)";
  // The loop stops at the first entry that names one of the groups, since found is then no longer
  // empty.
  for (DWORD index = 0; dacl && found.empty() && index < dacl->AceCount; ++index) {
    void* entry = nullptr;
    if (!GetAce(dacl, index, &entry)) continue;
    auto* header = static_cast<ACE_HEADER*>(entry);
    // Only allow entries that apply to the object itself are considered; inherit-only entries
    // concern children.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
      continue;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    if (!(allowed->Mask & kWriteRights)) continue;
    PSID sid = &allowed->SidStart;
    for (const Group& group : kOthers) {
      BYTE buffer[SECURITY_MAX_SID_SIZE];
      DWORD size = sizeof buffer;
      // Each group's SID is built afresh in a stack buffer and compared with the entry's SID.
      if (CreateWellKnownSid(group.type, nullptr, buffer, &size) && EqualSid(sid, buffer)) {
        found = std::string(group.name) + " may write";
        break;
      }
    }
  }
  // dacl points into the descriptor, so it is freed once and only after the loop.
  LocalFree(descriptor);
  return found;
}

std::string why_no_new_file_in(const std::string& folder) {
  const std::string path = folder.empty() ? "." : folder;
  const SECURITY_INFORMATION wanted =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  // The first call, given no buffer, only reports the size needed; a size of 0 means the call
  // failed outright.
  GetFileSecurityA(path.c_str(), wanted, nullptr, 0, &size);
  if (size == 0) {
    return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND
               ? "no such folder"
               : std::string();
  }
  std::string descriptor(size, '\0');
  auto* security = reinterpret_cast<PSECURITY_DESCRIPTOR>(descriptor.data());
  HANDLE process_token = nullptr, token = nullptr;
  if (!GetFileSecurityA(path.c_str(), wanted, security, size, &size) ||
      !OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &process_token)) {
    return {};
  }
  // AccessCheck requires an impersonation token, so the primary process token is duplicated as
  // one.
  const bool impersonation = DuplicateToken(process_token, SecurityImpersonation, &token);
  CloseHandle(process_token);
  if (!impersonation) return {};
  GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                          FILE_ALL_ACCESS};
  // FILE_ADD_FILE is the right to create a file in a folder; the mapping turns any generic bits
  // into specific ones.
  DWORD rights = FILE_ADD_FILE;
  MapGenericMask(&rights, &mapping);
  PRIVILEGE_SET privileges{};
  DWORD privileges_size = sizeof privileges;
  DWORD granted = 0;
  BOOL allowed = FALSE;
  const bool checked = AccessCheck(security, token, rights, &mapping, &privileges, &privileges_size,
                                   &granted, &allowed);
  CloseHandle(token);
  // A failed check counts as "cannot tell" and gives an empty string, the same answer as
  // permission granted.
  if (!checked || allowed) return {};
  return "this account may not create files there";
}

bool is_absolute_path(std::string_view path) { return absolute_windows_path(path); }

#else

void remove_regular_file(const std::string& path) {
  struct stat information;
  // lstat examines the name itself, so a symbolic link is never S_ISREG and stays.
  if (lstat(path.c_str(), &information) != 0 || !S_ISREG(information.st_mode)) return;
  unlink(path.c_str());
}

std::FILE* open_plain_file_for_reading(const std::string& path) {
  // Without O_NONBLOCK opening a named pipe would wait for a writer forever.
  int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat information;
  // fstat inspects the file that was actually opened, so nothing can be swapped in between the
  // check and the read; a link count above 1 refuses hard links.
  if (fstat(descriptor, &information) != 0 || !S_ISREG(information.st_mode) ||
      information.st_nlink != 1) {
    close(descriptor);
    return nullptr;
  }
  // Clears O_NONBLOCK again so that reads from the regular file block normally.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(descriptor, "rb");
  if (!file) close(descriptor);
  return file;
}

std::string writable_by_others(const std::string& path) {
  struct stat information;
  // stat follows links, so a link is judged by the mode of its target.
  if (stat(path.c_str(), &information) != 0) return {};
  // Others are checked before the group, so mode 0666 reports "others may write".
  if (information.st_mode & S_IWOTH) return "others may write";
  if (information.st_mode & S_IWGRP) return "its group may write";
  return {};
}

std::string why_no_new_file_in(const std::string& folder) {
  const std::string path = folder.empty() ? "." : folder;
  // Creating an entry needs both write and search rights on the folder; AT_EACCESS checks them
  // against the effective user and group.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
  return std::strerror(errno);
}

// Only a leading "/" counts, so "C:\x" is relative here.
bool is_absolute_path(std::string_view path) { return !path.empty() && path[0] == '/'; }

#endif

}  // namespace kestrovan::platform
