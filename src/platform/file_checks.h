// Checks on files in a folder that others may write to: deleting a file only
// when it is one, reading one only when it is no link to another, and telling whether others than
// administrators and the owner may write to a file or folder.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kestrovan::platform {

// Deletes `path` when it is a regular file; a folder, a link, a pipe or
// nothing at that name stays as it is.
void remove_regular_file(const std::string& path);

// Opens `path` for reading, byte for byte, only when it is a regular file
// with a single name that is no link: what stands at the name is read,
// never a file elsewhere that a link or a second name of it leads to. Null
// otherwise, also when there is nothing at the name.
std::FILE* open_plain_file_for_reading(const std::string& path);

// Why others may write to the file or folder at `path`: on POSIX "others
// may write" or "its group may write" (the mode bits); on Windows "Everyone
// may write", "Users may write" or "Authenticated Users may write" (an
// access entry allowing one of them to write, append, delete, or change the
// access list or owner). Empty when none may, or the path cannot be examined.
std::string writable_by_others(const std::string& path);

// Why this process may not create a file in `folder` ("" for the working
// directory), asked of the system without creating anything: on POSIX the
// effective user's write and search rights, on Windows an access check of
// the process's token against the folder's access list. Empty when it may,
// or when the system cannot tell.
std::string why_no_new_file_in(const std::string& folder);

// Whether `path` names a file from a root rather than from the working
// directory: on Windows "C:\x", "C:/x", "\\server\x", "\x" or "/x"
// (the last two from the current drive's root); elsewhere "/x" alone, so
// that "C:\x" or "\x" there is a file in the working directory.
bool is_absolute_path(std::string_view path);

}  // namespace kestrovan::platform
