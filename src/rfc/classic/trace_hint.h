// The classic RFC library's failure hint: the last error text of its trace
// file "Dev_Rfc.Trc" in the working directory, added to the message of a
// failed logon or remote call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrovan {

inline constexpr std::string_view kTraceFileName = "Dev_Rfc.Trc";
inline constexpr std::size_t kTraceLineLimit = 99;

// " - " and the last error text of the trace file at `path` (a text that
// holds one of `passwords` withheld, common/secret_text.h),
// " - Please Check Trace-File !" when there is none, or
// " - Look for Trace-File" when the file cannot be read.
std::string trace_hint(const std::string& path, const std::vector<std::string>& passwords = {});

}  // namespace kestrovan
