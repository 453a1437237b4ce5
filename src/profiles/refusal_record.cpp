#include "profiles/refusal_record.h"

#include <cstdio>
#include <map>

#include "common/pbkdf2.h"
#include "common/text.h"
#include "common/utf16.h"
#include "platform/platform.h"

namespace kestrovan {

namespace {

std::optional<std::uint32_t> iteration_count(const std::string& text) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  unsigned long long value = std::stoull(text);
  if (value < 1 || value > kMaxRefusalDigestIterations) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string refusal_file_path(const std::string& profile_path) {
  return profile_path + std::string(kRefusalFileSuffix);
}

std::string format_refusal_file(const RefusalRecord& r, std::string_view line_end) {
  std::string text;
  for (std::string_view remark :
       {"# Kestrovan: SAP refused this logon. The sensor does not log on with these",
        "# credentials again, so that SAP does not lock the user. Correct the profile",
        "# (a changed password, user, client or target logs on at once), or delete",
        "# this file to let the next run try the same credentials again."}) {
    text.append(remark).append(line_end);
  }
  auto value = [&text, line_end](std::string_view name, std::string_view content) {
    text.append(name).append("=").append(replace_control_characters(content)).append(line_end);
  };
  value("Refused", r.refused_at);
  value("Reason", whole_utf8_prefix(r.reason, kRefusalReasonLimit));
  value("Destination", r.destination);
  value("Target", r.target);
  value("Client", r.client);
  value("User", r.user);
  value("Salt", to_hex(r.salt));
  value("Iterations", std::to_string(r.iterations));
  value("Digest", to_hex(r.digest));
  return text;
}

std::optional<RefusalRecord> parse_refusal_file(std::string_view text) {
  std::map<std::string, std::string, std::less<>> values;
  while (!text.empty()) {
    std::string_view line = take_line(text);
    if (line.empty() || line[0] == '#') continue;
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    values[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  for (const char* name :
       {"Refused", "Destination", "Target", "Client", "User", "Salt", "Iterations", "Digest"}) {
    if (values.find(name) == values.end()) return std::nullopt;
  }
  RefusalRecord record;
  record.refused_at = values["Refused"];
  record.reason = std::string(whole_utf8_prefix(values["Reason"], kRefusalReasonLimit));
  record.destination = values["Destination"];
  record.target = values["Target"];
  record.client = values["Client"];
  record.user = values["User"];
  auto salt = from_hex(values["Salt"]);
  auto digest = from_hex(values["Digest"]);
  auto iterations = iteration_count(values["Iterations"]);
  if (!salt || salt->empty() || salt->size() > kMaxRefusalSaltSize || !digest ||
      digest->size() != kRefusalDigestSize || !iterations) {
    return std::nullopt;
  }
  record.salt = *salt;
  record.digest = *digest;
  record.iterations = *iterations;
  return record;
}

std::optional<std::string> read_refusal_file(const std::string& path) {
  std::FILE* stream = platform::open_for_reading(path);
  if (!stream) return std::nullopt;
  std::string text(kRefusalFileLimit + 1, '\0');
  std::size_t size = std::fread(text.data(), 1, text.size(), stream);
  bool failed = std::ferror(stream) != 0;
  std::fclose(stream);
  if (failed || size > kRefusalFileLimit) return std::nullopt;
  text.resize(size);
  return text;
}

}  // namespace kestrovan
