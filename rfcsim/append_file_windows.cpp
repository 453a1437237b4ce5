#include <windows.h>

#include "append_file.h"

namespace rfcsim {

bool append_to_plain_file(const char* path,
                          const std::function<std::string(bool after_open_line)>& compose) {
  // The reparse point itself is opened, never what it points to; without
  // FILE_WRITE_DATA every write goes to the end of the file.
  HANDLE file =
      CreateFileA(path, FILE_READ_DATA | FILE_APPEND_DATA | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  bool appended = false;
  if (GetFileInformationByHandle(file, &information) && GetFileType(file) == FILE_TYPE_DISK &&
      !(information.dwFileAttributes &
        (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) &&
      information.nNumberOfLinks == 1) {
    ULONGLONG size =
        (static_cast<ULONGLONG>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    char last = '\n';
    if (size > 0) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>((size - 1) & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>((size - 1) >> 32);
      DWORD done = 0;
      if (!ReadFile(file, &last, 1, &done, &at) || done != 1) last = '\n';
    }
    const std::string block = compose(last != '\n');
    // Offsets of all ones: write at the end of the file.
    OVERLAPPED end{};
    end.Offset = 0xFFFFFFFFu;
    end.OffsetHigh = 0xFFFFFFFFu;
    DWORD done = 0;
    appended = WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &done, &end) &&
               done == block.size();
  }
  CloseHandle(file);
  return appended;
}

}  // namespace rfcsim
