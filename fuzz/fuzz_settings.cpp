// The settings file: its settings within their ranges, or the one message of
// a bad value with every setting at its default. A CR alone ends a line as
// LF and CR LF do. The set-up check's review of a setting given twice
// agrees with the run: the last line it names gives the run's value.
#include <string>

#include "fuzz_support.h"
#include "profiles/settings.h"
#include "profiles/settings_review.h"

namespace {

// The text with every line end written as a CR alone.
std::string with_cr_line_ends(std::string_view text) {
  std::string cr;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    cr.push_back(text[at] == '\n' ? '\r' : text[at]);
  }
  return cr;
}

bool same(const kestrovan::Settings& a, const kestrovan::Settings& b) {
  return a.host == b.host && a.rfc_library == b.rfc_library &&
         a.timeout_seconds == b.timeout_seconds && a.parallel == b.parallel &&
         a.retry_refused_logon == b.retry_refused_logon &&
         a.prtg_channel_extras == b.prtg_channel_extras;
}

// Whether `a` and `b` agree on the setting `name`.
bool same_setting(std::string_view name, const kestrovan::Settings& a,
                  const kestrovan::Settings& b) {
  if (name == "HostKind") return a.host == b.host;
  if (name == "RfcLibrary") return a.rfc_library == b.rfc_library;
  if (name == "Timeout") return a.timeout_seconds == b.timeout_seconds;
  if (name == "Parallel") return a.parallel == b.parallel;
  if (name == "RetryRefusedLogon") return a.retry_refused_logon == b.retry_refused_logon;
  if (name == "PrtgChannelExtras") return a.prtg_channel_extras == b.prtg_channel_extras;
  fuzz::fail("a setting the check does not know: " + std::string(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kestrovan::Settings settings;
  auto error = kestrovan::parse_settings(text, settings);

  kestrovan::Settings cr_settings;
  auto cr_error = kestrovan::parse_settings(with_cr_line_ends(text), cr_settings);
  fuzz::check(error == cr_error && same(settings, cr_settings), "a CR alone ends no line");

  for (const kestrovan::RepeatedSetting& repeated : kestrovan::repeated_settings(text)) {
    fuzz::check(repeated.lines.size() >= 2, "a setting named twice with one line");
    for (std::size_t i = 1; i < repeated.lines.size(); ++i) {
      fuzz::check(repeated.lines[i - 1].number < repeated.lines[i].number, "line order");
    }
    if (error) continue;
    kestrovan::Settings last;
    fuzz::check(!kestrovan::parse_settings(repeated.lines.back().text, last) &&
                    same_setting(repeated.name, settings, last),
                "the line the check says counts is not the one the run takes");
  }

  if (!error) {
    fuzz::check(settings.timeout_seconds <= kestrovan::kMaxTimeoutSeconds, "timeout beyond 900");
    fuzz::check(settings.parallel >= 1 && settings.parallel <= kestrovan::kMaxParallel,
                "parallel outside 1 to 32");
    return 0;
  }
  bool known = error->rfind("Error 1040: Invalid Host-Kind ", 0) == 0 ||
               error->rfind("Error 1043: Invalid Timeout ", 0) == 0 ||
               error->rfind("Error 1044: Invalid Parallel ", 0) == 0 ||
               error->rfind("Error 1082: Invalid RetryRefusedLogon ", 0) == 0 ||
               error->rfind("Error 1100: Invalid PrtgChannelExtras ", 0) == 0;
  fuzz::check(known, "unknown message");
  const std::string end = " in Kestrovan.ini found...";
  fuzz::check(error->size() >= end.size() &&
                  error->compare(error->size() - end.size(), end.size(), end) == 0,
              "message end");
  fuzz::check(settings.host == kestrovan::HostKind::kExexml, "host kind set despite the error");
  fuzz::check(settings.rfc_library.empty(), "library set despite the error");
  fuzz::check(settings.timeout_seconds == 0 && settings.parallel == 1,
              "limits set despite the error");
  fuzz::check(!settings.retry_refused_logon, "retry of refused logons set despite the error");
  fuzz::check(!settings.prtg_channel_extras, "channel extras set despite the error");
  return 0;
}
