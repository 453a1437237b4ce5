// The logons of one process that share credentials and a target take
// turns: one at a time, and a refusal that one of them met stops the ones
// after it, without a logon, for the rest of the process. So turns of a
// parallel global run that name one profile twice, or two profiles with the
// same user, password and target, cost SAP at most one refused logon, even
// where the refusal record cannot be written.
//
// A turn is keyed by a digest of the logon's target and password, never the
// password itself. Waiting for a turn draws on the run's wait budget
// (common/wait_budget.h). Thread-safe; a LogonTurn belongs to the thread
// that took it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/wait_budget.h"
#include "profiles/refusal_record.h"
#include "rfc/logon_plan.h"

namespace kestrovan {

// A refusal met in this process: the record it made (or would have), and
// the file it went to.
struct RememberedRefusal {
  RefusalRecord record;
  std::string file;
};

class LogonTurn {
 public:
  LogonTurn() = default;
  ~LogonTurn();
  LogonTurn(const LogonTurn&) = delete;
  LogonTurn& operator=(const LogonTurn&) = delete;

  // Takes the turn of the logon to `target` with `password`, waiting on
  // `waits` while another logon of the process holds it. False when the
  // wait ran out.
  bool take(const LogonTarget& target, std::string_view password, WaitBudget& waits);

  // A refusal an earlier turn of the same logon met, if any.
  std::optional<RememberedRefusal> refused_before() const;

  // The logon of this turn was refused: the turns after it stop.
  void refused(RememberedRefusal refusal);

 private:
  std::string key_;  // empty: no turn held
};

// Test seam: forgets every refusal the process met.
void forget_logon_turns();

}  // namespace kestrovan
