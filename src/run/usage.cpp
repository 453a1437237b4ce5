#include "run/usage.h"

#include "common/version.h"

namespace kestrovan {

std::string usage_text() {
  return std::string(kProgramName) + " " + std::string(kVersionText) +
         " - SAP dictionary sensor for DB2 for IBM i\n"
         "\n"
         "Usage: Kestrovan profile-name [options [more-options]]\n"
         "       Kestrovan --check profile-name [options]\n"
         "       Kestrovan --help | --version\n"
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
         "Exit codes: 0 done, 2 failure reported in the document, 1 fatal RFC\n"
         "error.\n"
         "Files: Kestrovan.ini beside the program (HostKind=, RfcLibrary=);\n"
         "profiles in PRTG's Custom Sensors\\EXEXML folder (found through\n"
         "C:\\PRTG_Path.Txt or the standard installation folders) or, for the\n"
         "other host kinds, where the name says; Dev_Rfc.Trc, SapRfc.ini and\n"
         "SapSim.ini in the working directory.\n";
}

}  // namespace kestrovan
