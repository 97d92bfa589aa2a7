// The start of every run.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Start values of the run state, the program's identity and start date, the
// unit table, the temporary log, the command line, the basic options when
// wanted, the banner, the notice line, the program path and directory.
void KLSTRT(std::string_view idtext, std::string_view years, bool notice, bool options, std::string_view pname,
            i4 pversion, Chars err);

// The defaults of the run-control switches, as KLSTRT sets them.
void run_control_defaults(Chars err);

// Finds and reports the program's path and the current directory (KLBAS1).
void KLPNCD(Chars err);
void KLLAPNCD(Chars err);

}  // namespace kel
