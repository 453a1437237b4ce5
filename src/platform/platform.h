// Operating-system services behind one small interface: files, the clock,
// the executable's own path and the system log (standard output and the
// endings of a run have a unit of their own, output_claims.h; the watchdog
// thread too, watchdog.h). This layer is the only code that knows
// whether it runs on Windows or on POSIX.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kestrovan::platform {

#ifdef _WIN32
inline constexpr char kDirSeparator = '\\';
// The line end of a text file the sensor writes for an administrator to
// open: CR LF on Windows, as Notepad and the other files there have it.
inline constexpr std::string_view kTextFileLineEnd = "\r\n";
#else
inline constexpr char kDirSeparator = '/';
inline constexpr std::string_view kTextFileLineEnd = "\n";
#endif

// Opens a regular file for reading, byte for byte (no line-end translation).
// Returns null when the path does not name a readable regular file.
std::FILE* open_for_reading(const std::string& path);

// True when open_for_reading would succeed; the file is closed again.
bool can_open(const std::string& path);

// Deletes a file; a missing file is no error.
void remove_file(const std::string& path);

struct LocalTime {
  int year, month, day, hour, minute, second;
};
LocalTime local_time();

// "HH:MM:SS" of the current local time, 24-hour clock.
std::string local_time_text();

// "YYYY-MM-DD HH:MM:SS" of the current local time.
std::string local_date_time_text();

// Full path of the running executable, empty when it cannot be told.
std::string executable_path();

// The working directory, empty when it cannot be told.
std::string current_directory();

// `path` as the system resolves it from the working directory: on Windows
// with its drive letter (GetFullPathName), elsewhere the file's real path,
// or the working directory joined with `path` when there is no such file.
// `path` itself when it cannot be told.
std::string full_path(const std::string& path);

// The system log: syslog on POSIX, the event log (source "Kestrovan") on
// Windows. Lines written before open_system_log() are dropped.
void open_system_log();
void write_system_log(std::string_view line);

// Test seam: while set, system-log lines go to `sink` instead of the system.
using SystemLogSink = void (*)(std::string_view line);
void set_system_log_sink(SystemLogSink sink);

// Puts the null device on any of descriptors 0, 1 and 2 that is closed, so
// that no file the run opens takes its number and receives what is meant for
// standard output or error. False when standard output was closed (on
// Windows: the process has no standard output handle): nobody reads the
// result.
bool fill_standard_descriptors();

// Ends the process at once with `exit_code`, running nothing more: no exit
// handler, and on Windows no library's detach, which would flush standard
// output and so wait for ever on a pipe that nobody reads.
[[noreturn]] void end_process_now(int exit_code);

void sleep_milliseconds(unsigned milliseconds);

// Whether standard input is a terminal, and switching its echo off and on.
bool stdin_is_terminal();
void set_stdin_echo(bool on);

}  // namespace kestrovan::platform
