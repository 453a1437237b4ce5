/*
 * Builds the texts printed for the help, the check usage and the version. Each function returns a
 * fresh string and shares no state. usage_text wraps a fixed block around one generated line, the
 * HostKind setting. That line's explanation comes from host_kind_choices, which walks the
 * host-kind table, and setting_help wraps it to the help's width.
 */
#include "run/usage.h"

#include "common/host_kind.h"
#include "common/text.h"
#include "common/version.h"

namespace kestrovan {

namespace {

constexpr unsigned kBitsPerByte = 8;
// usage_test requires every line of the help to fit within this width. setting_help wraps to it,
// but the fixed lines of usage_text must be kept within it by hand.
constexpr std::size_t kHelpWidth = 72;
// Where the explanation of a setting starts in its help line.
constexpr std::size_t kSettingTextColumn = 26;

// The host kinds of the table, the default first: "EXEXML (PRTG, the
// default), Vornelk, ... or Quendar".
std::string host_kind_choices() {
  std::string text;
  for (std::size_t i = 0; i < std::size(kHostKinds); ++i) {
    const HostKindTraits& traits = kHostKinds[i];
    // Puts " or " before the last entry and ", " before every other one after the first. With
    // kinds A, B and C this gives "A (…, the default), B or C"; a single kind gets no separator.
    if (i > 0) text += i + 1 == std::size(kHostKinds) ? " or " : ", ";
    text += traits.name;
    // Only the first entry, the default, names its product in parentheses.
    if (i == 0) {
      text += " (";
      text += traits.product;
      text += ", the default)";
    }
  }
  return text;
}

// A setting's help: "  Name=Value" and its explanation from the
// explanation column on, wrapped at the help's width, continued lines
// indented to that column.
std::string setting_help(std::string_view setting, std::string_view explanation) {
  std::string text;
  std::string line = "  " + std::string(setting);
  // Pads with spaces out to the explanation column. The name plus its two leading spaces must fit
  // within that column, because resize would otherwise shorten it.
  line.resize(kSettingTextColumn, ' ');
  bool first_word = true;
  while (!explanation.empty()) {
    const std::size_t end = explanation.find(' ');
    const std::string_view word = explanation.substr(0, end);
    // When no space is left, the last word takes the rest of the explanation and the loop ends.
    explanation = end == std::string_view::npos ? std::string_view() : explanation.substr(end + 1);
    // Wraps before a word that would pass the width, counting its separating space. For example, a
    // 68-character line and a 4-character word give 68+1+4=73, which is more than 72, so the word
    // starts a new line. The first word on a line is always placed, so no line stays empty.
    if (!first_word && line.size() + 1 + word.size() > kHelpWidth) {
      text += line + "\n";
      // Each continued line starts blank up to the explanation column, lining up with the first
      // line's text.
      line.assign(kSettingTextColumn, ' ');
      first_word = true;
    }
    if (!first_word) line += ' ';
    line += word;
    first_word = false;
  }
  // The last line is always emitted with its newline, even if it holds only the padded name.
  return text + line + "\n";
}

}  // namespace

bool is_help_request(std::string_view argument) {
  // "/?" has no letters, so it is compared exactly; the other two spellings match in any letter
  // case.
  return equals_ignoring_case(argument, "-h") || argument == "/?" ||
         equals_ignoring_case(argument, "--help");
}

std::string usage_text() {
  // Appended, not concatenated: g++ 12 warns falsely (-Wrestrict) on
  // "HostKind=" + std::string(...) here.
  std::string host_kind_setting = "HostKind=";
  // Entry 0 of the table is the default, the same one host_kind_choices marks as the default.
  host_kind_setting.append(kHostKinds[0].name);
  // The fixed setting lines put their explanations at column 26 by hand, matching what
  // setting_help produces for the generated HostKind line.
  return std::string(kProgramName) + " " + std::string(kVersionText) +
         " - SAP dictionary sensor for DB2 for IBM i\n"
         "\n"
         "Usage: Kestrovan profile-name [options [more-options]]\n"
         "       Kestrovan --check profile-name [options]\n"
         "       Kestrovan --help | -h | /? | --version\n"
         "\n"
         "profile-name  PRD opens PRD.P00; GLOBAL reads SAP Tallisan.Gbl\n"
         "options       keywords anywhere, in any letter case:\n"
         "  # @ $ %     progress lines around the document (@: PRTG opens the\n"
         "              profile where the name says, without the folder search)\n"
         "  ITEM=name   global-listing run over Tallisan.Prf (':' for a blank)\n"
         "  CH=n        host kind Quendar: only the value of the n-th channel\n"
         "  ,HOST=name  log on to another host; ,NO=nn another system number\n"
         "  ,SYSLOG     a trace line per RFC step in the system log\n"
         "--check       everything up to the logon, shown line by line; no logon\n"
         "\n"
         "Settings: Kestrovan.ini beside the program, one Name=Value a line:\n" +
         setting_help(host_kind_setting, host_kind_choices()) +
         "  RfcLibrary=sapnwrfc.dll SAP's RFC library (NetWeaver or classic);\n"
         "                          none: SAP's library beside the program, else\n"
         "                          the built-in one; built-in: the built-in one\n"
         "  Timeout=55              1 to 900 seconds; then Error 1050\n"
         "  Parallel=8              1 to 32 systems of a global run at once\n"
         "  RetryRefusedLogon=yes   log on again with credentials SAP refused\n"
         "  PrtgChannelExtras=1     EXEXML: units, limits, a global run's channels\n"
         "  Credentials=prtg-linux  SAP user and password from PRTG's device (or\n"
         "                          prtg-windows); none: the profile's\n"
         "\n"
         "Exit codes: 0 done, 2 failure reported in the document, 1 fatal RFC\n"
         "error.\n"
         "Files: profiles in PRTG's Custom Sensors\\EXEXML folder (found through\n"
         "C:\\PRTG_Path.Txt or the standard installation folders) or, for the\n"
         "other host kinds, where the name says; Dev_Rfc.Trc, SapRfc.ini and\n"
         "SapSim.ini in the working directory.\n";
}

std::string check_usage_text() {
  return "Usage: Kestrovan --check profile-name [options]\n"
         "\n"
         "Shows everything a run with the same arguments does up to its logon,\n"
         "line by line, without logging on and without writing a file. Run it\n"
         "in the sensor's working directory, as the user the sensor runs as.\n"
         "Exit code 0: a run would log on; 2: it would not, or it would fail.\n";
}

std::string version_text() {
  // The pointer size in bits tells the build's bitness, for example 8 bytes times 8 is 64.
  return std::string(kProgramName) + " " + std::string(kVersionText) + "\n" +
         std::to_string(sizeof(void*) * kBitsPerByte) + "-bit program\n";
}

}  // namespace kestrovan
