/*
 * Reads what remains of a stream into a string and never holds more than limit + 1 bytes of it. A
 * regular file is first judged by its size minus its position. Any stream is then read in 64 KiB
 * chunks, each asking for one byte past what the limit leaves.
 */
#include "platform/whole_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#ifdef _WIN32
#include <io.h>
#endif

namespace kestrovan::platform {

namespace {

// The bytes of `file` from its position to its end, when its size is known
// (a regular file); nullopt for a stream without a size.
std::optional<std::uint64_t> remaining_size(std::FILE* file) {
#ifdef _WIN32
  struct _stat64 info;
  if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return {};
  const long long position = _ftelli64(file);
#else
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  const off_t position = ftello(file);
#endif
  // A position past the end, as after a seek beyond it, gives no size, so the file is judged while
  // it is read, like a stream.
  if (position < 0 || info.st_size < position) return {};
  return static_cast<std::uint64_t>(info.st_size - position);
}

}  // namespace

WholeRead read_rest_within(std::FILE* file, std::size_t limit, std::string& content) {
  content.clear();
  const std::optional<std::uint64_t> size = remaining_size(file);
  if (size && *size > limit) return WholeRead::kTooLarge;
  if (size) content.reserve(static_cast<std::size_t>(*size));
  char buffer[65536];
  while (true) {
    // One byte beyond the limit tells a file that grew past it.
    const std::size_t left = limit - content.size();
    // With a limit of 70000, the first read asks for 65536, then for 4465 with 4464 left. A
    // 70001st byte refuses the read; at exactly 70000 the next read asks for 1 byte and gets none.
    const std::size_t want = left < sizeof buffer ? left + 1 : sizeof buffer;
    const std::size_t count = std::fread(buffer, 1, want, file);
    if (count == 0) break;
    content.append(buffer, count);
    if (content.size() > limit) {
      content.clear();
      content.shrink_to_fit();
      return WholeRead::kTooLarge;
    }
  }
  // A read that returned 0 ends the loop both at the end of the file and on an error; ferror tells
  // the two apart, and on an error the bytes read so far stay in content.
  return std::ferror(file) ? WholeRead::kReadFailed : WholeRead::kRead;
}

WholeRead read_file_within(const std::string& path, std::size_t limit, std::string& content) {
  content.clear();
  std::FILE* file = open_for_reading(path);
  if (!file) return WholeRead::kCannotOpen;
  const WholeRead read = read_rest_within(file, limit, content);
  std::fclose(file);
  return read;
}

std::string size_limit_text(std::size_t limit) {
  // The >= test keeps 0 out of the MiB form, so a limit of 0 reads "0 bytes", not "0 MiB".
  if (limit >= kMebibyte && limit % kMebibyte == 0)
    return std::to_string(limit / kMebibyte) + " MiB";
  return std::to_string(limit) + " bytes";
}

}  // namespace kestrovan::platform
