#include "rfc/classic/connect_string.h"

#include <utility>

namespace kestrovan {

std::string make_connect_string(const LogonPlan& plan) {
  return "CLIENT=" + plan.client + " USER=" + plan.user + " PASSWD=" + plan.password +
         " LANG=D DEST=" + plan.destination;
}

bool fits_connect_string(std::string_view value) {
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == ' ' || c == '=' || c == '\'' || c == '"') return false;
  }
  return true;
}

Failure connect_string_fault(const LogonPlan& plan) {
  const std::pair<const char*, const std::string*> fields[] = {{"CLIENT", &plan.client},
                                                               {"USER", &plan.user},
                                                               {"PASSWD", &plan.password},
                                                               {"DEST", &plan.destination}};
  const std::string& ini = plan.file.name;
  for (const auto& [field, value] : fields) {
    if (fits_connect_string(*value)) continue;
    const std::string remedy = std::string(field) == "PASSWD"
                                   ? "choose another password, or remove or rename " + ini
                                   : "remove or rename " + ini;
    return "Error 1062: Logon through " + ini + " refused: " + field + " in Profile " +
           plan.profile_name + " holds a blank, '=', a quote or a control character; " + remedy +
           "...";
  }
  return std::nullopt;
}

}  // namespace kestrovan
