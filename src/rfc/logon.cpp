#include "rfc/logon.h"

#include <atomic>
#include <mutex>

#include "common/text.h"
#include "common/text_encoding.h"
#include "platform/file_lock.h"
#include "platform/platform.h"
#include "platform/replace_file.h"
#include "rfc/connect_string.h"

namespace kestrovan {

namespace {

std::atomic<long long> lock_wait_milliseconds{kSapRfcLockWaitSeconds * 1000LL};

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The per-destination file's text, UTF-16 turned into UTF-8 (the library
// reads SapRfc.ini as 8-bit text); false when it is no regular file or
// cannot be read whole.
bool read_per_destination_file(std::FILE* source, std::string& content) {
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, source)) > 0) content.append(buffer, count);
  if (encoding_of(content) == TextEncoding::kUtf16Little ||
      encoding_of(content) == TextEncoding::kUtf16Big) {
    content = decoded_text(content);
  }
  return !std::ferror(source);
}

// True when "SapRfc." + destination names a file the sensor writes itself,
// SapRfc.ini or the lock file SapRfc.lck: "ini" or "lck" in any letter case,
// with any trailing dots and blanks (Windows drops them from file names).
bool names_own_file(std::string_view destination) {
  while (!destination.empty() && (destination.back() == '.' || destination.back() == ' '))
    destination.remove_suffix(1);
  const std::string name = to_upper(destination);
  return name == "INI" || name == "LCK";
}

// Logs on through the per-destination file: SapRfc.ini replaced by its
// bytes, the lock file held until the session's logon has read it.
void log_on_through_ini(SapSession& session, const ConnectionParameters& parameters,
                        const std::string& ini_name, std::FILE* ini, Failure& before_logon) {
  std::string content;
  const bool read = read_per_destination_file(ini, content);
  std::fclose(ini);
  if (!read) return;
  // The library reads SapRfc.ini while it logs on: one such logon at a time,
  // within this process and among the sensors of this working directory.
  static std::mutex shared_ini;
  std::lock_guard<std::mutex> lock(shared_ini);
  platform::FileLock file_lock;
  std::string reason;
  switch (file_lock.acquire(std::string(kSapRfcLock),
                            std::chrono::milliseconds(lock_wait_milliseconds.load()), reason)) {
    case platform::FileLock::Result::kHeld:
      break;
    case platform::FileLock::Result::kNotOpened:
      before_logon = "Error 1061: Lock file " + std::string(kSapRfcLock) + " cannot be used (" +
                     reason + "); no logon through " + ini_name + "...";
      return;
    case platform::FileLock::Result::kTimedOut:
      before_logon = "Error 1060: " + std::string(kSapRfcIni) + " held by another logon for " +
                     std::to_string(lock_wait_milliseconds.load() / 1000) + " s (lock file " +
                     std::string(kSapRfcLock) + "); no logon through " + ini_name + "...";
      return;
  }
  if (!platform::replace_file(std::string(kSapRfcIni), content, reason)) {
    before_logon = "Error 1063: " + std::string(kSapRfcIni) + " cannot be written (" + reason +
                   "); no logon through " + ini_name + "...";
    return;
  }
  session.log_on(make_connect_string(parameters));
}

}  // namespace

LogonTexts make_logon_texts(const ConnectionParameters& parameters, const RunOptions& options) {
  LogonTexts texts;
  texts.destination = parameters.destination;
  texts.client = parameters.client;
  texts.user = padded(parameters.user, kUserPadding);
  texts.password = padded(parameters.password, kPasswordPadding);
  texts.plain_user = parameters.user;
  texts.plain_password = parameters.password;
  texts.language = parameters.language;
  texts.hostname = parameters.hostname;
  texts.gwhost = parameters.gwhost;
  texts.gwservice = parameters.gwservice;
  std::string sysnr = parameters.sysnr;
  if (options.host_override) texts.hostname = options.host;
  if (options.sysnr_override) sysnr = options.sysnr;
  texts.cpic = parameters.mode == "R/2";
  texts.sysnr = parse_leading_int(sysnr);
  return texts;
}

std::string per_destination_ini_name(std::string_view destination) {
  if (destination.empty() || destination.find_first_of("\\/:") != std::string_view::npos ||
      destination.find("..") != std::string_view::npos || names_own_file(destination)) {
    return {};
  }
  return "SapRfc." + std::string(destination);
}

LogonPlan plan_logon(const ConnectionParameters& parameters, const RunOptions& options) {
  LogonPlan plan;
  plan.ini = per_destination_ini_name(parameters.destination);
  if (!plan.ini.empty() && !platform::can_open(plan.ini)) plan.ini.clear();
  plan.texts = make_logon_texts(parameters, options);
  return plan;
}

std::unique_ptr<SapSession> log_on(RfcLibrary& library, const ConnectionParameters& parameters,
                                   const RunOptions& options, const Announce& announce,
                                   const std::string& profile_name, Failure& before_logon) {
  before_logon.reset();
  std::unique_ptr<SapSession> session = library.new_session(options);
  std::string ini_name = per_destination_ini_name(parameters.destination);
  std::FILE* ini = ini_name.empty() ? nullptr : platform::open_for_reading(ini_name);
  if (!ini) {
    session->log_on(make_logon_texts(parameters, options));
    return session;
  }
  if (library.destination_file_use() == DestinationFileUse::kReadDirectly) {
    // Read as it stands: no SapRfc.ini, no lock, no connect string.
    DestinationFile file{ini_name, {}};
    const bool read = read_per_destination_file(ini, file.content);
    std::fclose(ini);
    if (!read) return session;
    if (announce) announce("* SapRfc.Ini.......: " + parameters.destination + "<\n");
    session->log_on(make_logon_texts(parameters, options), file);
    return session;
  }
  if (Failure fault = connect_string_fault(parameters, profile_name, ini_name)) {
    std::fclose(ini);
    before_logon = fault;
    return session;
  }
  if (announce) announce("* SapRfc.Ini.......: " + parameters.destination + "<\n");
  log_on_through_ini(*session, parameters, ini_name, ini, before_logon);
  return session;
}

void set_sap_rfc_lock_wait(std::chrono::milliseconds wait) {
  lock_wait_milliseconds = wait.count();
}

}  // namespace kestrovan
