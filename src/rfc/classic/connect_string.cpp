/*
 * Builds the classic connect string and refuses plan values it cannot carry. connect_string_fault
 * checks each field with fits_connect_string in a fixed order and reports only the first that does
 * not fit.
 */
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
    // Bytes 0x00 to 0x1f and 0x7f are control characters; bytes of 0x80 and above pass, so a UTF-8
    // password such as "Grüße" fits.
    if (byte < 0x20 || byte == 0x7f || c == ' ' || c == '=' || c == '\'' || c == '"') return false;
  }
  return true;
}

Failure connect_string_fault(const LogonPlan& plan) {
  struct Field {
    const char* name;
    const std::string* value;
    std::string_view variable;  // empty: from the profile
  };
  // The order decides which field a plan with several misfits is refused for; CLIENT and DEST
  // carry no variable and so always name the profile.
  const Field fields[] = {{"CLIENT", &plan.client, {}},
                          {"USER", &plan.user, plan_user_variable(plan)},
                          {"PASSWD", &plan.password, plan_password_variable(plan)},
                          {"DEST", &plan.destination, {}}};
  const std::string& ini = plan.file.name;
  for (const Field& field : fields) {
    if (fits_connect_string(*field.value)) continue;
    const std::string remedy = std::string(field.name) == "PASSWD"
                                   ? "choose another password, or remove or rename " + ini
                                   : "remove or rename " + ini;
    const std::string origin = field.variable.empty() ? " in Profile " + plan.profile_name
                                                      : " from " + std::string(field.variable);
    // The message names the field and where it came from, never its value, so a refused password
    // does not reach the report.
    return "Error 1062: Logon through " + ini + " refused: " + field.name + origin +
           " holds a blank, '=', a quote or a control character; " + remedy + "...";
  }
  return std::nullopt;
}

}  // namespace kestrovan
