// The log statements of the Command file, "log file = * ;" and
// "log only = * ;": the log file they name is opened and the run's output
// goes to it from then on.
#pragma once

#include "platform/fixed_text.h"
#include "run/command_file/option_statements.h"

namespace kel {

// Acts on the log statements (QGOPCF's first statements after the root of
// the Command file is formed). The log-file name of KLBAS1 is blanked when
// there is no "log file" statement.
void open_log_from_statements(const QgopcfArgs& a, Chars err);

}  // namespace kel
