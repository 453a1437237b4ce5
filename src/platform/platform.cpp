/*
 * Wraps the Windows and POSIX calls for opening files to read, reading the clock, finding the
 * executable, the working directory and full paths, writing the system log, filling closed
 * standard descriptors, ending the process, sleeping and switching terminal echo. Each function
 * picks its branch at compile time on _WIN32. The system log keeps shared state in this file.
 * open_system_log must run before write_system_log emits anything. set_system_log_sink redirects
 * lines to a sink and closes the log again, so open_system_log has to be called after it.
 */
#include "platform/platform.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#endif

namespace kestrovan::platform {

namespace {

// Written by the run's threads, the time limit's watchdog among them.
std::atomic<bool> system_log_open{false};
// When non-null, write_system_log hands each line to this sink instead of the system, and
// open_system_log registers nothing with the system.
SystemLogSink system_log_sink = nullptr;
#ifdef _WIN32
// Stays null when registration fails or a sink is set; write_system_log then writes nothing on
// Windows.
HANDLE event_source = nullptr;
#endif

// Checks the stream that is already open rather than the path, so the answer is about the very
// file that was opened. On Windows only a handle of disk type passes; on POSIX only a regular file
// passes, which rejects directories, pipes and devices.
bool is_regular_file(std::FILE* file) {
#ifdef _WIN32
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
#else
  struct stat info;
  return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
#endif
}

}  // namespace

std::FILE* open_for_reading(const std::string& path) {
  // An embedded NUL would cut c_str() short and open a different, shorter name, so such a path
  // fails like an empty one.
  if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
#ifdef _WIN32
  std::FILE* file = std::fopen(path.c_str(), "rb");
#else
  // Without O_NONBLOCK opening a named pipe would wait for a writer forever.
  int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  // Once open, the descriptor goes back to blocking mode so that later reads wait for data as
  // usual; the regular-file check below then rejects a pipe that was opened this way.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(descriptor, "rb");
  // When fdopen fails, nothing owns the descriptor, so it is closed here.
  if (!file) close(descriptor);
#endif
  if (file && !is_regular_file(file)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

bool can_open(const std::string& path) {
  std::FILE* file = open_for_reading(path);
  if (!file) return false;
  std::fclose(file);
  return true;
}

void remove_file(const std::string& path) { std::remove(path.c_str()); }

// localtime_r and localtime_s fill the caller's struct, so concurrent callers never share a static
// result. tm_year counts from 1900 and tm_mon from 0, hence the additions; for example, tm_mon 0
// becomes month 1.
LocalTime local_time() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &now);
#else
  localtime_r(&now, &parts);
#endif
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::string local_time_text() {
  LocalTime now = local_time();
  // Eight characters plus the terminator fit; snprintf truncates instead of overflowing if a field
  // were ever wider.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  return buffer;
}

std::string local_date_time_text() {
  LocalTime now = local_time();
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month,
                now.day, now.hour, now.minute, now.second);
  return buffer;
}

std::string executable_path() {
#ifdef _WIN32
  char buffer[MAX_PATH * 4];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  // GetModuleFileNameA returns the buffer size when the name was truncated, so a length that fills
  // the buffer counts as unknown.
  if (length == 0 || length >= sizeof buffer) return {};
  return std::string(buffer, length);
#else
  char buffer[4096];
  // readlink adds no terminator and truncates silently, so a result that fills all 4096 bytes may
  // be cut and yields an empty string.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
  return std::string(buffer, static_cast<std::size_t>(length));
#endif
}

std::string current_directory() {
#ifdef _WIN32
  char buffer[MAX_PATH * 4];
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  if (length == 0 || length >= sizeof buffer) return {};
  return std::string(buffer, length);
#else
  char buffer[4096];
  if (!getcwd(buffer, sizeof buffer)) return {};
  return buffer;
#endif
}

std::string full_path(const std::string& path) {
  if (path.empty()) return path;
#ifdef _WIN32
  char buffer[MAX_PATH * 4];
  DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  if (length == 0 || length >= sizeof buffer) return path;
  return std::string(buffer, length);
#else
  // realpath resolves links and dot segments only for an existing file. Otherwise an absolute path
  // comes back unchanged and a relative one is joined to the working directory; for example,
  // "conf/a.ini" from /srv gives "/srv/conf/a.ini".
  if (char* real = realpath(path.c_str(), nullptr)) {
    std::string resolved = real;
    std::free(real);
    return resolved;
  }
  if (path.front() == '/') return path;
  const std::string folder = current_directory();
  return folder.empty() ? path : folder + "/" + path;
#endif
}

void open_system_log() {
  // A second call does nothing.
  if (system_log_open) return;
  system_log_open = true;
  if (system_log_sink) return;
#ifdef _WIN32
  event_source = RegisterEventSourceA(nullptr, "Kestrovan");
#else
  openlog("Kestrovan", LOG_PID, LOG_USER);
#endif
}

void write_system_log(std::string_view line) {
  if (!system_log_open) return;
  if (system_log_sink) {
    system_log_sink(line);
    return;
  }
  std::string text(line);
#ifdef _WIN32
  if (event_source) {
    const char* strings[] = {text.c_str()};
    ReportEventA(event_source, EVENTLOG_INFORMATION_TYPE, 0, 0, nullptr, 1, 0, strings, nullptr);
  }
#else
  syslog(LOG_INFO, "%s", text.c_str());
#endif
}

void set_system_log_sink(SystemLogSink sink) {
  system_log_sink = sink;
  // Closing the log here means lines are dropped until open_system_log is called again, whether or
  // not a new sink was given.
  system_log_open = false;
}

bool fill_standard_descriptors() {
#ifdef _WIN32
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output != nullptr && output != INVALID_HANDLE_VALUE;
#else
  bool output_open = true;
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    // Only a descriptor that fcntl reports as not open (EBADF) is filled; an open descriptor, or
    // any other failure, is left alone.
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    if (descriptor == STDOUT_FILENO) output_open = false;
    // The lowest free number: this one, as the ones below it are open.
    const int null_device = open("/dev/null", O_RDWR);
    // If open got a different number, the null device is copied onto the gap and the extra
    // descriptor is closed; if it got this number, it stays as it is.
    if (null_device >= 0 && null_device != descriptor) {
      dup2(null_device, descriptor);
      close(null_device);
    }
  }
  return output_open;
#endif
}

void end_process_now(int exit_code) {
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code));
#endif
  std::_Exit(exit_code);
}

void sleep_milliseconds(unsigned milliseconds) {
#ifdef _WIN32
  Sleep(milliseconds);
#else
  struct timespec pause = {static_cast<time_t>(milliseconds / 1000),
                           static_cast<long>(milliseconds % 1000) * 1000000L};
  // When a signal interrupts nanosleep, it writes the remaining time back into pause, so the loop
  // sleeps only the rest. For example, 1500 ms starts as 1 s and 500000000 ns.
  while (nanosleep(&pause, &pause) != 0) {
  }
#endif
}

bool stdin_is_terminal() {
#ifdef _WIN32
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
  return isatty(0) != 0;
#endif
}

void set_stdin_echo(bool on) {
#ifdef _WIN32
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode;
  if (!GetConsoleMode(input, &mode)) return;
  SetConsoleMode(input, on ? (mode | ENABLE_ECHO_INPUT) : (mode & ~ENABLE_ECHO_INPUT));
#else
  struct termios settings;
  if (tcgetattr(0, &settings) != 0) return;
  // Only the echo flag changes; every other terminal setting keeps its value.
  if (on) {
    settings.c_lflag |= ECHO;
  } else {
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  tcsetattr(0, TCSANOW, &settings);
#endif
}

}  // namespace kestrovan::platform
