// Update values of coefficients. The model has no update coefficients, so
// every request for one is refused and their allocation does nothing.
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

// Would copy the update values of coefficient CSNO into UCMEM; fails with
// "E-Unexpected CSNO" for every number and leaves UCMEM untouched.
void SSCTU(i4 MMNST, std::span<const i4> SSZ, i4 CSNO, i4 DUCMEM, std::span<float> UCMEM, Chars err);

// Would allocate the update coefficients to the N sizes given; does nothing.
void SSALUC(i4 N, std::span<const i4> sizes, Chars err);

}  // namespace kel
