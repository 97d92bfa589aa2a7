// Functions a formula can call on 4-byte reals: the two zero substitutes and
// the standard normal distribution and density.
#pragma once

namespace kel {

// 1.0 when x is 0 (either sign), else x.
float ID01(float x);
// y when x is 0 (either sign), else x.
float ID0V(float x, float y);
// The probability that a standard normal variable is at most x, from a
// Chebyshev fit of the complementary error function.
float QGFCMN(float x);
// The standard normal density at x.
float QGFNOR(float x);

}  // namespace kel
