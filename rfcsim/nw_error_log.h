// The NetWeaver front's error log in the working directory, as the vendor's
// library writes it even without tracing: "dev_rfc.log" (releases before
// 7.50 PL6: "dev_rfc.trc"). Every failure appends one block:
//
//   **** Error file opened at 20261212 211710 Kestrovan NetWeaver RFC library
//   RfcOpenConnection: code 2 group 3 key RFC_LOGON_FAILURE
//     Name or password is incorrect (repeat logon)
//
// (each line of the message indented by two blanks). Messages never carry a
// password. The file is appended to only when it is a regular file with one
// link (append_file.h).
#pragma once

#include <string>

namespace rfcsim::nw {

inline constexpr const char* kErrorLogName = "dev_rfc.log";
inline constexpr const char* kOldErrorLogName = "dev_rfc.trc";  // before 7.50 PL6

void append_error_log(const char* file_name, const std::string& function, int code, int group,
                      const std::string& key, const std::string& message);

}  // namespace rfcsim::nw
