// The question at the terminal whether an array's values will be typed in
// row order or in column order.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

// With NDIM of 2 or more asks and sets DFTOPT to "row" (the default) or
// "col"; with fewer dimensions DFTOPT is "col" without a question.
void TXORTR(i4 ndim, Chars dftopt, Chars err);

}  // namespace kel
