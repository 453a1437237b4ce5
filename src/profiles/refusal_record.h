// The refusal records: the file beside a profile ("PRD.P00" ->
// "PRD.P00.refused") in which the refusal memory (rfc/refusal_memory.h)
// keeps the logons that SAP refused for their credentials, one record per
// user (one profile may serve sensors whose credentials come from different
// PRTG devices). "Name=value" lines, "#" lines are remarks, blank lines
// separate records, CR LF line ends are read as well. The remarks stand
// once at the top; each record begins with its "Refused=" line:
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
// Every value stands on one line: control characters are written (and read)
// as "?". The reason is cut to kRefusalReasonLimit at a whole character. A
// file of one record is the file every earlier release wrote, and reads the
// same; a file whose records cannot all be read, or that holds two of one
// user, is no file of records at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// The most records a file keeps: a refusal of another user beyond them
// takes the place of the record that has stood longest.
inline constexpr std::size_t kMaxRefusalRecords = 16;
// A file larger than this is no file the sensor wrote: kMaxRefusalRecords
// records stay far below it.
inline constexpr std::size_t kRefusalFileLimit = 64 * 1024;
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

// The file's text of `records` (at least one), each line ended by
// `line_end`: CR LF on Windows, for Notepad.
std::string format_refusal_file(const std::vector<RefusalRecord>& records,
                                std::string_view line_end = platform::kTextFileLineEnd);
// The file's text of one record.
std::string format_refusal_file(const RefusalRecord& record,
                                std::string_view line_end = platform::kTextFileLineEnd);

// The records a file's text holds, in their order; nothing when a field of
// one is missing or bad, when two are of one user, or when there is none.
std::optional<std::vector<RefusalRecord>> parse_refusal_file(std::string_view text);

// `records` with `record` in place of the record of its user, or after the
// others; the first records give way beyond kMaxRefusalRecords.
std::vector<RefusalRecord> with_refusal(std::vector<RefusalRecord> records, RefusalRecord record);

// `records` without the record of `user`.
std::vector<RefusalRecord> without_user(std::vector<RefusalRecord> records, std::string_view user);

// The whole file at `path` when it is a regular file within
// kRefusalFileLimit; nothing otherwise.
std::optional<std::string> read_refusal_file(const std::string& path);

}  // namespace kestrovan
