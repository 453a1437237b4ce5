// The landscape file "SapSim.ini": the simulated SAP systems the built-in RFC
// library serves, their answers and the faults they show.
//
//   [BIN]                         a system; the name is its system ID
//   ashost = sapbin01             reached by RfcOpen in mode R/3 with host
//   sysnr = 00                    and system number,
//   gwhost = sapgw01              or in mode CPI-C with gateway host
//   gwserv = sapgw00              and service
//   mshost = sapms01              NetWeaver front: reached by load balancing
//   group = SPACE                 with message server and logon group
//                                 (default PUBLIC) and R3NAME/SYSID = name
//   client = 100                  logon data
//   user = MONITOR
//   passwd = Geheim99
//   rfcsi.RFCDBSYS = DB4          a field of RFC_SYSTEM_INFO's RFCSI record
//   db02.SYSID = BIN              a field of DB02_DB4_GET_INFO's record
//   rows.ADDTL_TABLES = 1234      rows of one of its six tables
//   fail = logon                  faults, one line each (see the guide)
//   fail = DB02_DB4_GET_INFO unknown    the function module does not exist
//   fail = lookup RFC_SYSTEM_INFO noauth  NetWeaver front: the interface
//                                 lookup lacks its authorization
//   latency_ms = 200
//   [library]                     settings of the library as a whole
//   fail = itcreate MISS_VIEWS    classic front
//   fail = createfunction DB02_DB4_GET_INFO   NetWeaver front
//   fail = getrowcount MISS_VIEWS             NetWeaver front
//   version = 750 Patch Level 12  NetWeaver front: the release it reports
//   quirk = null-ok               NetWeaver front: a failed handle function
//                                 returns null with code RFC_OK (old releases)
//
// Values are bytes of a non-Unicode system; the NetWeaver front reads each
// byte as one character (Latin-1) and decodes \uXXXX escapes in them (a
// character beyond U+FFFF as two escapes, a surrogate pair).
//
// Keys are matched without regard to case; blanks around keys and values are
// trimmed; lines starting with "#" or ";" are comments. A section named
// twice continues the first one.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rfcsim {

// Rows of one table at the most. The library holds a count, not the rows,
// so that even this many in each table keep a run's memory small.
inline constexpr unsigned long kMaxRows = 1000000;

struct ReceiveFault {
  int code = 0;
  std::string text;
};

struct SimSystem {
  std::string name;
  std::string ashost;
  int sysnr = 0;
  std::string gwhost;
  std::string gwserv;
  std::string client;
  std::string user;
  std::string passwd;
  std::string mshost;
  std::string group = "PUBLIC";
  std::map<std::string, std::string> rfcsi;  // field name (upper case) -> value
  std::map<std::string, std::string> db02;
  std::map<std::string, unsigned long> rows;  // table name (upper case) -> rows
  bool fail_logon = false;
  std::map<std::string, int> call_faults;  // function (upper case) -> result
  std::map<std::string, ReceiveFault> receive_faults;
  std::map<std::string, std::string> abort_faults;  // function -> operation text
  std::set<std::string> unknown_functions;          // function modules it lacks
  std::set<std::string> lookup_noauth;              // lookups it refuses
  unsigned latency_ms = 0;
};

struct Landscape {
  std::deque<SimSystem> systems;
  std::map<std::pair<std::string, int>, const SimSystem*> by_host;  // (HOST, sysnr)
  std::map<std::pair<std::string, std::string>, const SimSystem*> by_gateway;
  std::set<std::string> itcreate_faults;  // table names (upper case)
  std::set<std::string> itdelete_faults;
  std::set<std::string> install_faults;         // structure names (upper case)
  std::set<std::string> createfunction_faults;  // function modules (upper case)
  std::set<std::string> getrowcount_faults;     // table names (upper case)
  std::string version;                          // "750 Patch Level 12"; empty: default
  bool quirk_null_ok = false;
  std::vector<std::string> problems;  // lines that could not be understood
};

Landscape parse_landscape(std::string_view text);

// The system reached by host name (without regard to case) and number.
const SimSystem* find_by_host(const Landscape& landscape, std::string_view host, int sysnr);
// The system reached by load balancing: message server (without regard to
// case) and system ID (the section's name, without regard to case).
const SimSystem* find_by_message_server(const Landscape& landscape, std::string_view mshost,
                                        std::string_view system_id);
const SimSystem* find_by_gateway(const Landscape& landscape, std::string_view host,
                                 std::string_view service);

}  // namespace rfcsim
