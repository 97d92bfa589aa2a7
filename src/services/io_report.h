// Report lines of the file routines about a failed operation on a unit.
#pragma once

#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// An integer right-justified in a field of fixed width ("*" when too wide).
std::string int_field(i4 v, int width);

// To the terminal: a blank line, "   ** " what " unit number " and the unit,
// the note on the unit's file when asked, the status line and the run
// time's text for the status.
void report_unit_status(std::string_view what, i4 lunit, i4 status, bool unit_note);

}  // namespace kel
