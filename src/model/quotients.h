// The zero-divide rule and the element-by-element divisions of the level and
// _HAT formulas, done in the widest vector registers the machine has.
//
// A division of 4-byte reals gives the same bits at any vector width, so
// every width gives the same quotients; a zero divisor is settled in its own
// lane by the rule, and the counts and floating-point flags are those of
// the rule applied element by element.
#pragma once

#include <cstdint>

#include "platform/fixed_text.h"

namespace kel {

// The zero-divide rule of one call: Q(a, b) = a / b, or a default where b
// is zero (of either sign), counting each use of a default.
struct ZeroDivide {
  float dzz;  // stored for 0/0
  float dnz;  // stored for nonzero/0
  i4 nzz = 0;
  i4 nnz = 0;

  float q(float a, float b) {
    if (b != 0.0f) return a / b;  // a NaN denominator compares unequal: the quotient is NaN
    if (a == 0.0f) {
      ++nzz;
      return dzz;
    }
    ++nnz;  // a NaN numerator counts as nonzero
    return dnz;
  }
  // The _HAT form 100 * (1 - x) / x, 1 - x rounded before dividing.
  float hat(float x) {
    const float a = 1.0f - x;
    return 100.0f * q(a, x);
  }
};

// The vector widths of the divisions: the plain x86-64 instructions (four
// values at a time), AVX2 (eight) and AVX-512 (sixteen).
enum class VectorWidth { Plain, Avx2, Avx512 };

// Whether this machine (processor and system) can run divisions of width w.
bool machine_runs(VectorWidth w);
// The width in use: the widest the machine runs, unless one was chosen.
VectorWidth vector_width();
// Makes the divisions use width w; false, changing nothing, when the machine
// cannot run it.
bool choose_vector_width(VectorWidth w);
// For tests: the widest the machine runs again, as the process starts.
void reset_vector_width();

// out[p] = Q(x[p], y[p]) for p < n, counted in zd.
void quotients(const float* x, const float* y, float* out, std::int64_t n, ZeroDivide& zd);
// out[p] = 100 * Q(1 - x[p], x[p]) for p < n, counted in zd.
void hats(const float* x, float* out, std::int64_t n, ZeroDivide& zd);

}  // namespace kel
