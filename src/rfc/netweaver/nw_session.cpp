#include "rfc/netweaver/nw_session.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/sap_system.h"
#include "common/utf16.h"
#include "rfc/diagnostics.h"
#include "rfc/netweaver/nw_fields.h"
#include "rfc/netweaver/nw_functions.h"
#include "rfc/netweaver/nw_parameters.h"
#include "rfc/netweaver/nw_results.h"

namespace kestrovan {

namespace {

using nwrfc::RFC_ERROR_INFO;

// What every session of the process shares: whether logons and first
// lookups take turns, the turns themselves, and which interfaces the
// library has looked up once in which system (its cache, one a system, then
// answers without the system).
struct ProcessWide {
  std::atomic<bool> one_at_a_time{true};
  std::mutex turns;
  std::mutex looked_up_guard;
  std::set<std::string> looked_up;  // logon target, a line end, function module
  std::string release;
};

ProcessWide& process_wide() {
  static ProcessWide* const shared = new ProcessWide();
  return *shared;
}

NetWeaverFunctions& api() { return bound_netweaver_functions(); }

// A NetWeaver library loaded from `file`, of the release `release`.
RfcLibraryIdentity identity_of(const std::string& file, const std::string& release,
                               bool one_at_a_time) {
  return {std::string(kNetWeaverApiName), file,
          "NetWeaver RFC, " + (release.empty() ? std::string("release unknown") : release),
          "the library's dev_rfc.log",
          one_at_a_time ? "their logons one at a time, with their first interface lookups: the "
                          "library's release is before 7.50 patch level 13, or does not say its "
                          "patch level"
                        : ""};
}

// A turn of the process-wide lock when the release needs one.
std::unique_lock<std::mutex> turn_if_needed(bool needed) {
  if (!needed) return {};
  return std::unique_lock<std::mutex>(process_wide().turns);
}

// Whether the interface of `key` (see ProcessWide) has been looked up once,
// and the record that it has been now.
bool looked_up(const std::string& key) {
  std::lock_guard<std::mutex> guard(process_wide().looked_up_guard);
  return process_wide().looked_up.count(key) != 0;
}
void mark_looked_up(const std::string& key) {
  std::lock_guard<std::mutex> guard(process_wide().looked_up_guard);
  process_wide().looked_up.insert(key);
}

// The logon parameters that name the system a connection reaches (never the
// credentials): the library keeps the interfaces it looked up per system. Two
// names of one system count as two systems, which costs a turn at most.
std::string system_key(const LogonParameters& parameters) {
  static constexpr std::string_view kTargetNames[] = {"ASHOST", "SYSNR", "MSHOST", "MSSERV",
                                                      "R3NAME", "SYSID", "GROUP",  "SAPROUTER"};
  std::string target;
  for (const auto& [name, value] : parameters) {
    for (std::string_view known : kTargetNames) {
      if (name == known) target += name + "=" + value + " ";
    }
  }
  return target;
}

// A function handle, destroyed when the object goes.
class FunctionHandle {
 public:
  FunctionHandle() = default;
  FunctionHandle(const FunctionHandle&) = delete;
  FunctionHandle& operator=(const FunctionHandle&) = delete;
  ~FunctionHandle() {
    if (!handle_) return;
    RFC_ERROR_INFO ignored{};
    api().destroy_function(handle_, &ignored);
  }
  nwrfc::RFC_FUNCTION_HANDLE& handle() { return handle_; }

 private:
  nwrfc::RFC_FUNCTION_HANDLE handle_ = nullptr;
};

class NetWeaverSession : public SapSession {
 public:
  explicit NetWeaverSession(RunOptions options) : options_(std::move(options)) {}
  ~NetWeaverSession() override { close(); }

  Failure log_on(const LogonPlan& plan, WaitBudget&) override {
    plan_ = &plan;
    LogonParameters parameters;
    // The library's review refused what this would refuse: no logon then.
    if (netweaver_logon_parameters(plan, parameters)) return std::nullopt;
    open(parameters);
    return std::nullopt;
  }

  bool is_open() const override { return connection_ != nullptr; }

  LogonFailure logon_failure() const override {
    if (!tried_) return {};
    return classify_netweaver_logon(logon_error_, password());
  }

  Failure read_system_information(SystemInformation& information) override {
    FunctionHandle function;
    if (Failure failure = invoke(sap::kSystemInfoFunction, function)) return failure;
    nwrfc::RFC_STRUCTURE_HANDLE record = nullptr;
    if (Failure failure = structure(function.handle(), sap::kRfcsiExport, record)) return failure;
    if (Failure failure =
            field(record, sap::kRfcsi, sap::kDatabaseSystemField, information.database_system))
      return failure;
    return field(record, sap::kRfcsi, sap::kHostField, information.host);
  }

  Failure check_dictionary(DictionaryInfo& info) override {
    FunctionHandle function;
    if (Failure failure = invoke(sap::kDictionaryFunction, function)) return failure;
    nwrfc::RFC_STRUCTURE_HANDLE record = nullptr;
    DictionaryInfo read;
    if (Failure failure = structure(function.handle(), sap::kDisplayedInfo, record)) return failure;
    const sap::Record& kind = sap::kDb02InfDb4;
    if (Failure failure = field(record, kind, sap::kDbsysField, read.dbsys)) return failure;
    if (Failure failure = field(record, kind, sap::kDateField, read.date)) return failure;
    if (Failure failure = field(record, kind, sap::kTimeField, read.time)) return failure;
    if (Failure failure = field(record, kind, sap::kSysidField, read.sysid)) return failure;
    // Every table of the answer is counted, as the classic path receives
    // every one; three of them feed the channels.
    unsigned long counts[sap::kDictionaryTableCount] = {};
    for (std::size_t table = 0; table < sap::kDictionaryTableCount; ++table) {
      if (Failure failure = rows(function.handle(), sap::kDictionaryTables[table], counts[table]))
        return failure;
    }
    read.tables_missing = counts[sap::kTablesMissingTable];
    read.indexes_missing = counts[sap::kIndexesMissingTable];
    read.views_missing = counts[sap::kViewsMissingTable];
    info = read;
    return std::nullopt;
  }

  std::string failure_hint() const override {
    if (!failed_lookup_.empty()) return lookup_failure_hint(error_, failed_lookup_, password());
    return netweaver_hint(error_, password());
  }

  void close() override {
    if (!connection_) return;
    RFC_ERROR_INFO ignored{};
    api().close_connection(std::exchange(connection_, nullptr), &ignored);
  }

 private:
  void open(const LogonParameters& parameters) {
    std::vector<std::u16string> texts;
    texts.reserve(2 * parameters.size());
    for (const auto& [name, value] : parameters) {
      texts.push_back(utf16_from_text(name));
      texts.push_back(utf16_from_text(value));
    }
    std::vector<nwrfc::RFC_CONNECTION_PARAMETER> list;
    for (std::size_t i = 0; i < texts.size(); i += 2)
      list.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    tried_ = true;
    system_ = system_key(parameters);
    logon_error_ = RFC_ERROR_INFO{};
    {
      auto turn = turn_if_needed(process_wide().one_at_a_time);
      connection_ =
          api().open_connection(list.data(), static_cast<unsigned>(list.size()), &logon_error_);
    }
    error_ = logon_error_;
    trace_event(options_, connection_ ? 1 : 0, "RfcOpenConnection called", "");
  }

  std::string_view password() const { return plan_ ? plan_->password : std::string_view(); }

  // Takes what the library answered into the session: the error record for
  // the hint, and the function module when its interface lookup failed
  // (empty for any other step). After a lookup or a call (`connection_call`)
  // a connection the library ended is forgotten, never closed again.
  void failed(const RFC_ERROR_INFO& error, bool connection_call, std::string_view lookup = {}) {
    error_ = error;
    failed_lookup_ = lookup;
    if (connection_call && connection_ended(error)) connection_ = nullptr;
  }

  // Looks `name` up, creates and invokes it. The first lookup of an
  // interface in a system takes a turn when the release needs it.
  Failure invoke(std::string_view name, FunctionHandle& function) {
    RFC_ERROR_INFO error{};
    const std::u16string name16 = utf16_from_text(name);
    nwrfc::RFC_FUNCTION_DESC_HANDLE description = nullptr;
    {
      const std::string key = system_ + "\n" + std::string(name);
      auto turn = turn_if_needed(process_wide().one_at_a_time && !looked_up(key));
      description = api().get_function_desc(connection_, name16.c_str(), &error);
      if (description) mark_looked_up(key);
    }
    if (!description) {
      failed(error, true, name);
      return lookup_failure_message(error);
    }
    function.handle() = api().create_function(description, &error);
    if (!function.handle()) {
      failed(error, false);
      return other_failure();
    }
    nwrfc::RFC_RC code = api().invoke(connection_, function.handle(), &error);
    if (code != nwrfc::RFC_OK) {
      error.code = code;
      failed(error, true);
    }
    trace_event(options_, connection_ ? 1 : 0, "RfcInvoke called", "");
    if (code != nwrfc::RFC_OK) return invoke_failure_message(error);
    return std::nullopt;
  }

  static std::string other_failure() { return "Error 1015: Other Failure raised !"; }

  Failure structure(nwrfc::DATA_CONTAINER_HANDLE container, std::string_view name,
                    nwrfc::RFC_STRUCTURE_HANDLE& out) {
    RFC_ERROR_INFO error{};
    const std::u16string name16 = utf16_from_text(name);
    if (api().get_structure(container, name16.c_str(), &out, &error) != nwrfc::RFC_OK || !out) {
      failed(error, false);
      return other_failure();
    }
    return std::nullopt;
  }

  Failure field(nwrfc::DATA_CONTAINER_HANDLE container, const sap::Record& record,
                std::string_view name, std::string& out) {
    RFC_ERROR_INFO error{};
    const std::u16string name16 = utf16_from_text(name);
    std::u16string buffer(kFieldReadLength, u' ');
    if (api().get_chars(container, name16.c_str(), buffer.data(), kFieldReadLength, &error) !=
        nwrfc::RFC_OK) {
      failed(error, false);
      return other_failure();
    }
    out = classic_field_text(buffer, classic_field_length(record, name));
    return std::nullopt;
  }

  Failure rows(nwrfc::DATA_CONTAINER_HANDLE container, std::string_view name,
               unsigned long& count) {
    RFC_ERROR_INFO error{};
    const std::u16string name16 = utf16_from_text(name);
    nwrfc::RFC_TABLE_HANDLE table = nullptr;
    unsigned rows = 0;
    if (api().get_table(container, name16.c_str(), &table, &error) != nwrfc::RFC_OK || !table ||
        api().get_row_count(table, &rows, &error) != nwrfc::RFC_OK) {
      failed(error, false);
      return other_failure();
    }
    count = rows;
    return std::nullopt;
  }

  const RunOptions options_;
  nwrfc::RFC_CONNECTION_HANDLE connection_ = nullptr;
  std::string system_;  // system_key() of the connection
  bool tried_ = false;
  const LogonPlan* plan_ = nullptr;  // of the logon; outlives the session's use
  RFC_ERROR_INFO logon_error_{};
  RFC_ERROR_INFO error_{};
  std::string failed_lookup_;  // the function module of error_'s failed lookup
};

class NetWeaverLibrary : public RfcLibrary {
 public:
  RfcLibraryIdentity identity() const override {
    return identity_of(api().file, process_wide().release, process_wide().one_at_a_time);
  }
  PlanReview review(const LogonPlan& plan) const override {
    PlanReview review;
    if (plan.route == LogonRoute::kDestinationFile) {
      review.file_use = "its DEST= block read directly; the logon goes through RfcOpenConnection";
    }
    LogonParameters parameters;
    review.refusal = netweaver_logon_parameters(plan, parameters);
    return review;
  }
  // The API has no error handler: every failure is a return code.
  void install_error_handler(const RunOptions*) override {}
  std::unique_ptr<SapSession> new_session(const RunOptions& options) override {
    return std::make_unique<NetWeaverSession>(options);
  }
  // dev_rfc.log (dev_rfc.trc before 7.50 patch level 6, on Windows the name
  // of the classic Dev_Rfc.Trc) is the library's own error log: it stays.
  void discard_trace() override {}
};

}  // namespace

std::unique_ptr<RfcLibrary> netweaver_rfc_library() { return std::make_unique<NetWeaverLibrary>(); }

Failure bind_netweaver_library(void* library, const std::string& name,
                               const std::string& ini_folder, bool bind,
                               RfcLibraryIdentity& identity) {
  NetWeaverFunctions functions;
  if (Failure error = resolve_netweaver_functions(library, name, functions)) return error;
  unsigned major = 0, minor = 0, patch_level = 0;
  const nwrfc::SAP_UC* version = functions.get_version(&major, &minor, &patch_level);
  std::u16string_view version_text = version ? std::u16string_view(version) : u"";
  const std::string release = utf8_from_utf16(version_text.substr(0, kReleaseTextLimit));
  RFC_ERROR_INFO error{};
  const std::u16string folder = utf16_from_text(ini_folder);
  if (functions.set_ini_path(folder.c_str(), &error) != nwrfc::RFC_OK) {
    return "Error 1090: RFC-Library " + name + " cannot read sapnwrfc.ini from " + ini_folder +
           netweaver_hint(error) + "...";
  }
  identity =
      identity_of(functions.file, release, needs_one_logon_at_a_time(major, minor, patch_level));
  if (bind) {
    bound_netweaver_functions() = functions;
    process_wide().release = release;
    process_wide().one_at_a_time = needs_one_logon_at_a_time(major, minor, patch_level);
  }
  return std::nullopt;
}

}  // namespace kestrovan
