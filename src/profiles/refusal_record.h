// The refusal record: the file beside a profile ("PRD.P00" ->
// "PRD.P00.refused") in which the refusal memory (rfc/refusal_memory.h)
// keeps a logon that SAP refused for its credentials. "Name=value" lines,
// "#" lines are remarks, CR LF line ends are read as well:
//
//   Refused=2026-05-04 18:40:12   local date and time of the refusal
//   Reason=...                    the RFC library's text
//   Destination=PRD
//   Target=host sapprd01, system number 0  (or "gateway G, service S", or
//                                 "file SapRfc.PRD" for a per-destination file)
//   Client=100
//   User=MONITOR
//   Salt=<hex>, Iterations=<n>, Digest=<hex>: the password's digest
//                                 (common/password_digest.h)
//
// Every value stands on one line: control characters are written as "?". The
// reason is cut to kRefusalReasonLimit at a whole character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kestrovan {

inline constexpr std::string_view kRefusalFileSuffix = ".refused";
// About 40 ms for one digest on a probe of today; the count is stored in
// each file, so that a later release may raise it.
inline constexpr std::uint32_t kRefusalDigestIterations = 60000;
// A count beyond this makes the file unreadable rather than the run endless.
inline constexpr std::uint32_t kMaxRefusalDigestIterations = 100 * kRefusalDigestIterations;
inline constexpr std::size_t kRefusalSaltSize = 16;
inline constexpr std::size_t kMaxRefusalSaltSize = 64;
inline constexpr std::size_t kRefusalDigestSize = 32;
// A file larger than this is no record the sensor wrote.
inline constexpr std::size_t kRefusalFileLimit = 8192;
// The most bytes of the library's text a record keeps of the reason, when
// written and when read (an edited record may hold more).
inline constexpr std::size_t kRefusalReasonLimit = 200;

struct RefusalRecord {
  // What the refused logon went to and with whom.
  std::string destination, target, client, user;
  std::string refused_at;  // "YYYY-MM-DD HH:MM:SS", local time
  std::string reason;      // the library's text
  std::string salt;        // bytes
  std::uint32_t iterations = 0;
  std::string digest;  // bytes
};

// The record file of the profile at `profile_path`.
std::string refusal_file_path(const std::string& profile_path);

// The file's text, each line ended by `line_end`: CR LF on Windows, for
// Notepad.
std::string format_refusal_file(const RefusalRecord& record,
                                std::string_view line_end = platform::kTextFileLineEnd);

// The record a file's text holds; nothing when a field is missing or bad.
std::optional<RefusalRecord> parse_refusal_file(std::string_view text);

// The whole file at `path` when it is a regular file within
// kRefusalFileLimit; nothing otherwise.
std::optional<std::string> read_refusal_file(const std::string& path);

}  // namespace kestrovan
