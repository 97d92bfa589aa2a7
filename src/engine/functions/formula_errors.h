// The message and error text for an arithmetic problem that a formula (or a
// submatrix, backsolve or update of other generated programs) met.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// kind: "fm" a formula, "eq" a submatrix, "bs" a backsolve, "ud" an update,
// blank when the caller does not say. code: the problem (1 a write error, 2
// to 4 divisions by zero, 11 to 14 and 21 to 24 powers, 31 a square root, 32
// a logarithm). Writes the problem's message and always leaves an error
// text beginning "E".
void QGIER(std::string_view kind, i4 code, Chars err);

}  // namespace kel
