// Reading one selection at an options menu's prompt.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes the prompt, reads the selection and turns it to lower case, so that
// options may be typed in either case.
void read_selection(std::string_view prompt, Chars selection, Chars err);

// What a selection asks for: an empty one ends the menu, "/" redraws the
// screen, "?" asks for help, "-" deselects an option, anything else selects one.
enum class SelectionKind { End, Redraw, Help, Deselect, Select };
SelectionKind selection_kind(std::string_view selection);

// The option code of a selection: characters 2 to 4 after "-", else 1 to 3.
// Only these are compared; the rest of the line is ignored.
Text<3> option_code(std::string_view selection);

}  // namespace kel
