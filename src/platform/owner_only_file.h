// Opening a file kept for the process's own account alone, in a folder that
// others may write to: the lock files.
//
// The name is opened without following a link (a link there is refused,
// never what it leads to); the file is never truncated or written and must
// be a regular file with a single name. A missing file is created for its
// owner alone: POSIX mode 0600, whatever the umask; on Windows with the
// process's user as owner and an access list, not inherited from the
// folder, that grants the user, Administrators and SYSTEM alone. An own
// file that others may open (mode bits for group or others; on Windows an
// entry for anyone else, or no access list) is narrowed to the same on the
// open handle. A file of another account is refused whoever runs, also
// root or an administrator: its owner can open it, and change who may, at
// will.
//
// The own account is the effective user on POSIX; on Windows the process
// token's user or its default owner (an administrator's files may belong to
// the Administrators group). Any thread may call these.
#pragma once

#include <cstdint>
#include <string>

namespace kestrovan::platform {

enum class OwnerOnlyOpen {
  kCreateOrNarrow,  // create when missing, narrow an own file others may open
  kExamine,         // change nothing: neither create nor narrow
};

struct OwnerOnlyFile {
  enum class State {
    kOpened,      // `handle` is open; the caller closes it
    kMissing,     // nothing at the name (kExamine only)
    kOtherOwner,  // `detail`: the owner's account name, empty when it cannot be told
    kUnusable,    // `detail`: why (a link, no regular file, a system error)
  };
  State state = State::kUnusable;
  std::intptr_t handle = -1;  // a descriptor, or the Windows handle
  std::string detail;
  // kExamine: others than the own account may open the file.
  bool open_to_others = false;
};

// Opens `path` (a name without NUL) for reading and locking.
OwnerOnlyFile open_owner_only_file(const std::string& path, OwnerOnlyOpen how);

void close_owner_only_file(std::intptr_t handle);

}  // namespace kestrovan::platform
