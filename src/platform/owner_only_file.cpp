#include "platform/owner_only_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <aclapi.h>
#include <sddl.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrovan::platform {

namespace {

using State = OwnerOnlyFile::State;

OwnerOnlyFile with_state(State state, std::string detail = {}) {
  OwnerOnlyFile file;
  file.state = state;
  file.detail = std::move(detail);
  return file;
}

#ifdef _WIN32

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Longest account and domain name taken from the system; an account with a
// longer one is named by its SID.
constexpr DWORD kAccountNameLength = 256;

std::string error_text(DWORD code) { return "error " + std::to_string(code); }

using Sid = std::vector<BYTE>;

Sid copy_of(PSID sid) {
  Sid copy(GetLengthSid(sid));
  if (!CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid)) copy.clear();
  return copy;
}

Sid well_known(WELL_KNOWN_SID_TYPE type) {
  Sid sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
  sid.resize(size);
  return sid;
}

bool same(const Sid& known, PSID sid) {
  return !known.empty() && EqualSid(const_cast<BYTE*>(known.data()), sid);
}

// The process token's user and default owner: the own account.
struct OwnAccount {
  Sid user, owner;
};

bool read_own_account(OwnAccount& own, std::string& reason) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    reason = "own account: " + error_text(GetLastError());
    return false;
  }
  auto query = [token](TOKEN_INFORMATION_CLASS kind) -> Sid {
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<BYTE> data(size);
    if (!GetTokenInformation(token, kind, data.data(), size, &size)) return {};
    PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(data.data())->User.Sid
                                 : reinterpret_cast<TOKEN_OWNER*>(data.data())->Owner;
    return copy_of(sid);
  };
  own.user = query(TokenUser);
  own.owner = query(TokenOwner);
  const DWORD error = GetLastError();
  CloseHandle(token);
  if (own.user.empty()) {
    reason = "own account: " + error_text(error);
    return false;
  }
  if (own.owner.empty()) own.owner = own.user;
  return true;
}

bool is_own(const OwnAccount& own, PSID sid) { return same(own.user, sid) || same(own.owner, sid); }

// "DOMAIN\name" of an account, its SID where the name cannot be looked up,
// empty where neither can be told.
std::string account_name(PSID sid) {
  char name[kAccountNameLength];
  char domain[kAccountNameLength];
  DWORD name_size = kAccountNameLength;
  DWORD domain_size = kAccountNameLength;
  SID_NAME_USE use;
  if (LookupAccountSidA(nullptr, sid, name, &name_size, domain, &domain_size, &use)) {
    return domain_size > 0 ? std::string(domain) + "\\" + name : std::string(name);
  }
  char* text = nullptr;
  if (!ConvertSidToStringSidA(sid, &text)) return {};
  std::string result(text);
  LocalFree(text);
  return result;
}

// The security descriptor of a new lock file: owned by the process's user,
// an access list of the user, Administrators and SYSTEM, protected from the
// folder's inherited entries. Null on failure; LocalFree releases it.
PSECURITY_DESCRIPTOR owner_only_descriptor(const OwnAccount& own, std::string& reason) {
  char* user = nullptr;
  if (!ConvertSidToStringSidA(const_cast<BYTE*>(own.user.data()), &user)) {
    reason = "own account: " + error_text(GetLastError());
    return nullptr;
  }
  const std::string text =
      std::string("O:") + user + "D:P(A;;FA;;;" + user + ")(A;;FA;;;BA)(A;;FA;;;SY)";
  LocalFree(user);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(text.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    reason = "access list: " + error_text(GetLastError());
    return nullptr;
  }
  return descriptor;
}

// Whether an access list lets others than the own account, Administrators
// and SYSTEM open the file: no list at all, or any entry that allows
// something to another (entries of other kinds than a plain allowance
// count as such, to be safe; denials never).
bool open_to_others(const OwnAccount& own, PACL dacl) {
  if (!dacl) return true;
  const Sid administrators = well_known(WinBuiltinAdministratorsSid);
  const Sid system = well_known(WinLocalSystemSid);
  for (DWORD index = 0; index < dacl->AceCount; ++index) {
    void* entry = nullptr;
    if (!GetAce(dacl, index, &entry)) return true;
    auto* header = static_cast<ACE_HEADER*>(entry);
    if (header->AceFlags & INHERIT_ONLY_ACE) continue;
    if (header->AceType == ACCESS_DENIED_ACE_TYPE) continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return true;
    PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
    if (!is_own(own, sid) && !same(administrators, sid) && !same(system, sid)) return true;
  }
  return false;
}

// Called when the name could not be opened for want of access: another
// account's file, when a file stands there whose owner is not the own
// account (or cannot be read, which the own account always may).
bool owned_by_another(const std::string& path, const OwnAccount& own, std::string& owner) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return false;
  HANDLE file = CreateFileA(path.c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    owner.clear();
    return GetLastError() == ERROR_ACCESS_DENIED;
  }
  PSID sid = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  bool other = false;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &sid, nullptr, nullptr,
                      nullptr, &descriptor) == ERROR_SUCCESS) {
    other = sid && !is_own(own, sid);
    if (other) owner = account_name(sid);
    LocalFree(descriptor);
  }
  CloseHandle(file);
  return other;
}

OwnerOnlyFile examine_opened(HANDLE file, const OwnAccount& own, OwnerOnlyOpen how,
                             PSECURITY_DESCRIPTOR wanted) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information) || GetFileType(file) != FILE_TYPE_DISK ||
      (information.dwFileAttributes &
       (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
    return with_state(State::kUnusable, "no regular file");
  }
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD read =
      GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                      &owner, nullptr, &dacl, nullptr, &descriptor);
  if (read != ERROR_SUCCESS) return with_state(State::kUnusable, "owner: " + error_text(read));
  OwnerOnlyFile result = with_state(State::kOpened);
  if (!owner || !is_own(own, owner)) {
    result = with_state(State::kOtherOwner, owner ? account_name(owner) : std::string());
  } else if (information.nNumberOfLinks != 1) {
    result = with_state(State::kUnusable, "the file has more than one name");
  } else {
    result.open_to_others = open_to_others(own, dacl);
  }
  LocalFree(descriptor);
  if (result.state != State::kOpened || !result.open_to_others ||
      how != OwnerOnlyOpen::kCreateOrNarrow)
    return result;
  BOOL present = FALSE, defaulted = FALSE;
  PACL narrow = nullptr;
  if (!GetSecurityDescriptorDacl(wanted, &present, &narrow, &defaulted) || !present) {
    return with_state(State::kUnusable, "access list: " + error_text(GetLastError()));
  }
  const DWORD set = SetSecurityInfo(file, SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, narrow, nullptr);
  if (set != ERROR_SUCCESS) {
    return with_state(State::kUnusable, "cannot be kept to its owner: " + error_text(set));
  }
  result.open_to_others = false;
  return result;
}

#else

// Permission bits of a lock file: read and write for its owner alone.
constexpr mode_t kOwnerOnlyMode = 0600;

// Room for one entry of the user database.
constexpr std::size_t kUserEntrySize = 16384;

// The account's name, "uid N" where the user database has none.
std::string account_name(uid_t uid) {
  std::vector<char> buffer(kUserEntrySize);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name && *found->pw_name) {
    return found->pw_name;
  }
  return "uid " + std::to_string(uid);
}

OwnerOnlyFile examine_opened(int descriptor, OwnerOnlyOpen how) {
  struct stat information;
  if (fstat(descriptor, &information) != 0 || !S_ISREG(information.st_mode)) {
    return with_state(State::kUnusable, "no regular file");
  }
  if (information.st_uid != geteuid()) {
    return with_state(State::kOtherOwner, account_name(information.st_uid));
  }
  // A second name could be a file elsewhere that would be narrowed.
  if (information.st_nlink != 1) {
    return with_state(State::kUnusable, "the file has more than one name");
  }
  OwnerOnlyFile file = with_state(State::kOpened);
  file.open_to_others = (information.st_mode & (S_IRWXG | S_IRWXO)) != 0;
  if (how == OwnerOnlyOpen::kExamine || (information.st_mode & 07777) == kOwnerOnlyMode) {
    return file;
  }
  // Another mode of the owner alone (a umask took its write bit) is only
  // set right; a file others may open must be narrowed to be used.
  if (fchmod(descriptor, kOwnerOnlyMode) != 0 && file.open_to_others) {
    return with_state(State::kUnusable,
                      std::string("cannot be kept to its owner: ") + std::strerror(errno));
  }
  file.open_to_others = false;
  return file;
}

#endif

}  // namespace

#ifdef _WIN32

OwnerOnlyFile open_owner_only_file(const std::string& path, OwnerOnlyOpen how) {
  OwnAccount own;
  std::string reason;
  if (!read_own_account(own, reason)) return with_state(State::kUnusable, reason);
  // Only what may create or narrow the file needs the access list.
  PSECURITY_DESCRIPTOR wanted = nullptr;
  if (how == OwnerOnlyOpen::kCreateOrNarrow) {
    wanted = owner_only_descriptor(own, reason);
    if (!wanted) return with_state(State::kUnusable, reason);
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, wanted, FALSE};
  // The reparse point itself is opened, never what it points to.
  HANDLE file = how == OwnerOnlyOpen::kCreateOrNarrow
                    ? CreateFileA(path.c_str(), GENERIC_READ | READ_CONTROL | WRITE_DAC, kShareAll,
                                  &attributes, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)
                    : CreateFileA(path.c_str(), GENERIC_READ | READ_CONTROL, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    std::string owner;
    OwnerOnlyFile result;
    if (how == OwnerOnlyOpen::kExamine &&
        (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)) {
      result = with_state(State::kMissing);
    } else if (code == ERROR_ACCESS_DENIED && owned_by_another(path, own, owner)) {
      result = with_state(State::kOtherOwner, owner);
    } else {
      result = with_state(State::kUnusable, error_text(code));
    }
    if (wanted) LocalFree(wanted);
    return result;
  }
  OwnerOnlyFile result = examine_opened(file, own, how, wanted);
  if (wanted) LocalFree(wanted);
  if (result.state == State::kOpened) {
    result.handle = reinterpret_cast<std::intptr_t>(file);
  } else {
    CloseHandle(file);
  }
  return result;
}

void close_owner_only_file(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

#else

OwnerOnlyFile open_owner_only_file(const std::string& path, OwnerOnlyOpen how) {
  // O_NONBLOCK: a named pipe there must not stop the run in open().
  int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  if (how == OwnerOnlyOpen::kCreateOrNarrow) flags |= O_CREAT;
  const int descriptor = open(path.c_str(), flags, kOwnerOnlyMode);
  if (descriptor < 0) {
    const int error = errno;
    if (error == ENOENT && how == OwnerOnlyOpen::kExamine) return with_state(State::kMissing);
    struct stat information;
    // Another account's file that this one may not even read.
    if (error == EACCES && lstat(path.c_str(), &information) == 0 && S_ISREG(information.st_mode) &&
        information.st_uid != geteuid()) {
      return with_state(State::kOtherOwner, account_name(information.st_uid));
    }
    return with_state(State::kUnusable,
                      error == ELOOP ? "a symbolic link has the name" : std::strerror(error));
  }
  OwnerOnlyFile file = examine_opened(descriptor, how);
  if (file.state == State::kOpened) {
    file.handle = descriptor;
  } else {
    close(descriptor);
  }
  return file;
}

void close_owner_only_file(std::intptr_t handle) { close(static_cast<int>(handle)); }

#endif

}  // namespace kestrovan::platform
