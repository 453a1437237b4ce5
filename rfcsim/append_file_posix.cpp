/*
 * Appends through one descriptor: open with O_NOFOLLOW and O_APPEND, fstat that same descriptor to
 * accept only a regular file with one link, pread its last byte to tell compose whether a line is
 * left open, then a single write.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "append_file.h"

namespace rfcsim {

bool append_to_plain_file(const char* path,
                          const std::function<std::string(bool after_open_line)>& compose) {
  // O_NONBLOCK: a named pipe at the name must not stop the caller in open().
  int descriptor =
      open(path, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (descriptor < 0) return false;
  struct stat information;
  bool appended = false;
  if (fstat(descriptor, &information) == 0 && S_ISREG(information.st_mode) &&
      information.st_nlink == 1) {
    char last = '\n';
    // An empty file or a failed read counts as ending in a line end, so compose is told no line is
    // open.
    if (information.st_size > 0 && pread(descriptor, &last, 1, information.st_size - 1) != 1)
      last = '\n';
    const std::string block = compose(last != '\n');
    appended = write(descriptor, block.data(), block.size()) == static_cast<ssize_t>(block.size());
  }
  close(descriptor);
  return appended;
}

}  // namespace rfcsim
