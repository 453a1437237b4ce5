/*
 * Parses the landscape text one line at a time into a Landscape. A Reader tracks the current
 * section, either the library section or one system, and hands each key to that section's handler.
 * Every line it cannot use is noted as a numbered problem and parsing goes on. Systems live in a
 * deque, so pointers taken to them stay valid as more are added. After the last line, index()
 * builds the host and gateway maps from those pointers, and the lookups upper-case their keys to
 * match that index.
 */
#include "landscape.h"

#include <climits>
#include <cstdlib>

#include "sim_support.h"

namespace rfcsim {

namespace {

// Splits text at blanks and tabs into at most max_words words, and the last word keeps the rest of
// the line with its inner blanks. For example, words("X receive 2 NO DATA FOUND", 4) gives "X",
// "receive", "2" and "NO DATA FOUND".
std::vector<std::string> words(std::string_view text, std::size_t max_words) {
  std::vector<std::string> result;
  while (true) {
    text = trim_blanks(text);
    if (text.empty()) break;
    if (result.size() + 1 == max_words) {
      result.emplace_back(text);
      break;
    }
    std::size_t end = text.find_first_of(" \t");
    result.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    // The blank left at the front is trimmed at the top of the loop.
    text.remove_prefix(end);
  }
  return result;
}

// Accepts only a whole decimal number in [low, high]. Empty text, trailing characters as in "x" or
// "12a", and a value out of range all give false.
bool parse_number(const std::string& text, long long low, long long high, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Cleared first so that ERANGE from a value beyond long long cannot be confused with an errno
  // left over from an earlier call.
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// Holds the parse state between lines. library_ is set inside [library], system_ points to the
// system being filled, and names_ maps upper-cased section names to their systems so that a
// repeated section continues the earlier one.
class Reader {
 public:
  Landscape landscape;

  // Blank and comment lines are skipped and a bracketed line opens a section. Any other line must
  // be key = value; the key is upper-cased, both sides are trimmed, and the pair goes to the
  // current section's handler.
  void line(std::size_t number, std::string_view raw) {
    std::string_view text = trim_blanks(raw);
    if (text.empty() || text[0] == '#' || text[0] == ';') return;
    if (text.front() == '[') {
      // "[]" and "[B" are problems. After a broken section line the previous section stays
      // current, so its following settings still land there.
      if (text.back() != ']' || text.size() < 3) return problem(number, "broken section line");
      section(trim_blanks(text.substr(1, text.size() - 2)));
      return;
    }
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return problem(number, "line without '='");
    std::string key = to_upper(trim_blanks(text.substr(0, equals)));
    std::string value(trim_blanks(text.substr(equals + 1)));
    if (library_) return library_setting(number, key, value);
    if (!system_) return problem(number, "setting outside a section");
    system_setting(number, key, value);
  }

  // Runs after every line is read, when all hosts are known. emplace keeps the first system for a
  // repeated (host, number) or (gateway host, service) pair.
  void index() {
    for (const SimSystem& system : landscape.systems) {
      if (!system.ashost.empty()) {
        landscape.by_host.emplace(std::make_pair(to_upper(system.ashost), system.sysnr), &system);
      }
      if (!system.gwhost.empty()) {
        landscape.by_gateway.emplace(
            std::make_pair(to_upper(system.gwhost), to_upper(system.gwserv)), &system);
      }
    }
  }

 private:
  void problem(std::size_t number, const std::string& what) {
    landscape.problems.push_back("line " + std::to_string(number) + ": " + what);
  }

  // The name is upper-cased both for the library test and for the lookup, so [Library] and [a]
  // match [library] and [A]. A system keeps the spelling of its first section line.
  void section(std::string_view name) {
    library_ = to_upper(name) == "LIBRARY";
    // Cleared before the library test so that settings under [library] never reach the last
    // system.
    system_ = nullptr;
    if (library_) return;
    auto known = names_.find(to_upper(name));
    if (known != names_.end()) {
      system_ = known->second;
      return;
    }
    // deque::emplace_back leaves earlier elements in place, so the pointers kept in names_ and
    // system_ stay valid.
    landscape.systems.emplace_back();
    system_ = &landscape.systems.back();
    system_->name = std::string(name);
    names_[to_upper(name)] = system_;
  }

  // VERSION is kept as written, and QUIRK accepts only null-ok. FAIL needs a kind and an object,
  // both upper-cased, so "fail = itdelete miss_views" adds MISS_VIEWS to itdelete_faults.
  void library_setting(std::size_t number, const std::string& key, const std::string& value) {
    if (key == "VERSION") {
      landscape.version = value;
      return;
    }
    if (key == "QUIRK") {
      if (to_upper(value) != "NULL-OK") return problem(number, "unknown quirk");
      landscape.quirk_null_ok = true;
      return;
    }
    if (key != "FAIL") return problem(number, "unknown library setting");
    // With a limit of two words the object is the whole rest of the line, inner blanks included.
    std::vector<std::string> parts = words(value, 2);
    if (parts.size() != 2) return problem(number, "fault without its object");
    std::string kind = to_upper(parts[0]);
    if (kind == "ITCREATE") {
      landscape.itcreate_faults.insert(to_upper(parts[1]));
    } else if (kind == "ITDELETE") {
      landscape.itdelete_faults.insert(to_upper(parts[1]));
    } else if (kind == "INSTALL") {
      landscape.install_faults.insert(to_upper(parts[1]));
    } else if (kind == "CREATEFUNCTION") {
      landscape.createfunction_faults.insert(to_upper(parts[1]));
    } else if (kind == "GETROWCOUNT") {
      landscape.getrowcount_faults.insert(to_upper(parts[1]));
    } else {
      problem(number, "unknown library fault");
    }
  }

  // Keys arrive upper-cased, so the prefixes are tested in upper case, and the text after RFCSI.,
  // DB02. or ROWS. becomes the field or table name: rfcsi.rfcdbsys sets rfcsi["RFCDBSYS"]. A
  // rejected number leaves the earlier value in place.
  void system_setting(std::size_t number, const std::string& key, const std::string& value) {
    SimSystem& system = *system_;
    long long n = 0;
    if (key == "ASHOST") {
      system.ashost = value;
    } else if (key == "SYSNR") {
      // The range stops at INT_MAX, so the cast to int keeps the value.
      if (!parse_number(value, 0, INT_MAX, n)) return problem(number, "bad sysnr");
      system.sysnr = static_cast<int>(n);
    } else if (key == "GWHOST") {
      system.gwhost = value;
    } else if (key == "GWSERV") {
      system.gwserv = value;
    } else if (key == "MSHOST") {
      system.mshost = value;
    } else if (key == "GROUP") {
      system.group = value;
    } else if (key == "CLIENT") {
      system.client = value;
    } else if (key == "USER") {
      system.user = value;
    } else if (key == "PASSWD") {
      system.passwd = value;
    } else if (key == "LATENCY_MS") {
      if (!parse_number(value, 0, 600000, n)) return problem(number, "bad latency_ms");
      system.latency_ms = static_cast<unsigned>(n);
    } else if (key.rfind("RFCSI.", 0) == 0) {
      system.rfcsi[key.substr(6)] = value;
    } else if (key.rfind("DB02.", 0) == 0) {
      system.db02[key.substr(5)] = value;
    } else if (key.rfind("ROWS.", 0) == 0) {
      // Counts above kMaxRows are refused, not capped, as "rows.X = 99999999999" shows.
      if (!parse_number(value, 0, static_cast<long long>(kMaxRows), n)) {
        return problem(number, "bad row count");
      }
      system.rows[key.substr(5)] = static_cast<unsigned long>(n);
    } else if (key == "FAIL") {
      fault(number, value);
    } else {
      problem(number, "unknown setting");
    }
  }

  // Reads a fail line word by word. "logon" alone blocks logons; "lookup F noauth" refuses lookup
  // of F; "F unknown" removes F; "F call 1" sets result 1; "F receive 2 NO DATA" sets code 2 with
  // the text "NO DATA"; "F abort [operation]" aborts. Codes must lie in 1 to 255.
  void fault(std::size_t number, const std::string& value) {
    SimSystem& system = *system_;
    std::vector<std::string> parts = words(value, 4);
    if (parts.size() == 1 && to_upper(parts[0]) == "LOGON") {
      system.fail_logon = true;
      return;
    }
    if (parts.size() < 2) return problem(number, "unknown fault");
    std::string function = to_upper(parts[0]);
    std::string kind = to_upper(parts[1]);
    long long code = 0;
    if (function == "LOOKUP" && parts.size() == 3 && to_upper(parts[2]) == "NOAUTH") {
      // For lookup lines the second word names the function, so kind holds the function refused.
      system.lookup_noauth.insert(kind);
    } else if (kind == "UNKNOWN" && parts.size() == 2) {
      system.unknown_functions.insert(function);
    } else if (kind == "CALL" && parts.size() == 3 && parse_number(parts[2], 1, 255, code)) {
      system.call_faults[function] = static_cast<int>(code);
    } else if (kind == "RECEIVE" && parts.size() >= 3 && parse_number(parts[2], 1, 255, code)) {
      // The fourth word is the rest of the line, so a receive text may contain blanks.
      system.receive_faults[function] = {static_cast<int>(code), parts.size() > 3 ? parts[3] : ""};
    } else if (kind == "ABORT") {
      // The value is split again into three words so that the operation keeps its blanks. Without
      // an operation the abort happens in RfcReceive.
      std::vector<std::string> operation = words(value, 3);
      system.abort_faults[function] = operation.size() > 2 ? operation[2] : "RfcReceive";
    } else {
      problem(number, "unknown fault");
    }
  }

  bool library_ = false;
  SimSystem* system_ = nullptr;
  std::map<std::string, SimSystem*> names_;
};

}  // namespace

// Line numbers start at 1 and count every line, comments and blank lines included, so a problem
// names the line an editor shows. Lines are split at '\n' only, and a '\r' left at the end is
// removed by trim_blanks, which the CRLF test relies on.
Landscape parse_landscape(std::string_view text) {
  Reader reader;
  std::size_t number = 0;
  text = without_bom(text);  // Windows editors write one
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    reader.line(++number, text.substr(0, end));
    // A last line without '\n' is still read, and a final '\n' adds no empty line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  reader.index();
  // Moving a deque keeps its elements in place, so the pointers in by_host and by_gateway still
  // point into the returned landscape.
  return std::move(reader.landscape);
}

// Only the host is compared without regard to case. The number must match exactly, so a system at
// 3 is not found at 0.
const SimSystem* find_by_host(const Landscape& landscape, std::string_view host, int sysnr) {
  auto found = landscape.by_host.find({to_upper(host), sysnr});
  return found == landscape.by_host.end() ? nullptr : found->second;
}

// Not indexed: scans the systems in file order and returns the first whose message server and
// section name both match without regard to case.
const SimSystem* find_by_message_server(const Landscape& landscape, std::string_view mshost,
                                        std::string_view system_id) {
  for (const SimSystem& system : landscape.systems) {
    if (!system.mshost.empty() && to_upper(system.mshost) == to_upper(mshost) &&
        to_upper(system.name) == to_upper(system_id)) {
      return &system;
    }
  }
  return nullptr;
}

const SimSystem* find_by_gateway(const Landscape& landscape, std::string_view host,
                                 std::string_view service) {
  // Both the gateway host and the service are compared without regard to case.
  auto found = landscape.by_gateway.find({to_upper(host), to_upper(service)});
  return found == landscape.by_gateway.end() ? nullptr : found->second;
}

}  // namespace rfcsim
