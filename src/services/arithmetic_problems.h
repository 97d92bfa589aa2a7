// Pending floating-point problems (overflow, division by zero, invalid operation).
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// pending := whether overflow, division by zero or invalid operation is
// pending; text names them. clear = 1 clears the pending problems.
void KLAPRB(i4 clear, bool& pending, Chars text, Chars err);
// Reports a pending problem met before or while calculating a formula and
// fails with "E-Arithmetic problem -" and its names.
void KLAPRW(std::string_view when, std::string_view where, Chars err);

}  // namespace kel
