/*
 * Implements formula functions on 4-byte reals. Two of them replace a zero argument. QGFCMN gives
 * the normal cumulative probability from a polynomial fit of the complementary error function,
 * evaluated in 8-byte arithmetic. QGFNOR gives the normal density.
 */
#include "engine/functions/model_functions.h"

#include <cmath>

namespace kel {

namespace {

// A constant of the fit: the 4-byte real nearest the decimal value, used in
// 8-byte arithmetic.
constexpr double c(float v) { return v; }

}  // namespace

// x == 0.0f is true for both +0 and -0, so either sign gives 1.
float ID01(float x) { return x == 0.0f ? 1.0f : x; }

float ID0V(float x, float y) { return x == 0.0f ? y : x; }

float QGFCMN(float x) {
  // z = |x|/sqrt(2), so the fitted e approximates erfc(z) and q = e/2 is the tail beyond |x|.
  const double z = std::fabs(static_cast<double>(x)) * c(0.70710677f);
  const double t = 1.0 / (1.0 + 0.5 * z);
  const double poly =
      c(1.00002368f) +
      t * (c(0.37409196f) +
           t * (c(0.09678418f) +
                t * (c(-0.18628806f) +
                     t * (c(0.27886807f) +
                          t * (c(-1.13520398f) + t * (c(1.48851587f) + t * (c(-0.82215223f) + t * c(0.17087277f))))))));
  const double e = t * std::exp(-z * z - c(1.26551223f) + t * poly);
  const double q = e / 2.0;
  // For x = 0, z = 0 and t = 1, e is close to 1 and the result close to 0.5; negative x takes the
  // lower tail q by symmetry.
  return static_cast<float>(x >= 0.0f ? 1.0 - q : q);
}

float QGFNOR(float x) {
  // The exponent -x*x/2 is rounded to float before exp, and the factor 0.3989423 is 1/sqrt(2*pi).
  const float exponent = static_cast<float>(-(0.5 * static_cast<double>(x)) * static_cast<double>(x));
  return static_cast<float>(std::exp(static_cast<double>(exponent)) * c(0.3989423f));
}

}  // namespace kel
