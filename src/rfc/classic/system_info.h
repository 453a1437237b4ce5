// RFC_SYSTEM_INFO: what the SAP system reports about itself. The run reads
// the database system from it.
#pragma once

#include "common/records.h"
#include "common/run_options.h"
#include "rfc/classic/api_calls.h"
#include "rfc/classic/call_result.h"
#include "rfc/classic/descriptors.h"

namespace kestrovan {

// On success fills `information`; on failure leaves it and fails with the
// message of the failed call.
Failure read_system_information(RfcConnection& connection, const RunOptions& options,
                                TypeHandles& types, SystemInformation& information);

}  // namespace kestrovan
