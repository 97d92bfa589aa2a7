// The level and _HAT divisions over vectors of kLanes values: included by
// quotients.cpp once per vector width, inside a namespace that defines
// kLanes and with KEL_LANES_TARGET naming that width's target attribute,
// which every function here carries, so that all of the vector code is
// compiled for those registers (an attribute, unlike a target pragma, is
// honoured by every compiler that builds the program). No include guard:
// each inclusion is meant.
//
// A lane whose divisor is zero divides 1 by 1 instead (no flag that the rule
// would not raise) and takes the rule's default, counted in the lane; every
// other lane divides as the rule does. The values after the last whole group
// go element by element. Every lane computes what the rule computes for its
// element, in the same order (1 - x, the quotient, then 100 times it), so the
// results and the flags raised are the same at any width. Lanes are chosen
// by the comparison masks (all ones where a comparison holds), never by
// arithmetic, so that a default of -0 stays -0.

using Floats = float __attribute__((vector_size(4 * kLanes)));
using Marks = std::int32_t __attribute__((vector_size(4 * kLanes)));

template <bool Hat>
KEL_LANES_TARGET void divide(const float* x, const float* y, float* out, std::int64_t n, ZeroDivide& zd) {
  Floats one, dzz, dnz;
  for (int k = 0; k < kLanes; ++k) {
    one[k] = 1.0f;
    dzz[k] = zd.dzz;
    dnz[k] = zd.dnz;
  }
  Marks zz{}, nz{};  // per lane, minus the count of each default
  std::int64_t p = 0;
  for (; p + kLanes <= n; p += kLanes) {
    Floats num, den;
    std::memcpy(&den, (Hat ? x : y) + p, sizeof den);
    if constexpr (Hat)
      num = 1.0f - den;
    else
      std::memcpy(&num, x + p, sizeof num);
    const Marks zero = den == 0.0f;
    const Marks nought = num == 0.0f;
    const Marks ones = zero & Marks(one);
    const Floats q = Floats(ones | (~zero & Marks(num))) / Floats(ones | (~zero & Marks(den)));
    const Marks rule = (nought & Marks(dzz)) | (~nought & Marks(dnz));
    Floats r = Floats((zero & rule) | (~zero & Marks(q)));
    if constexpr (Hat) r = 100.0f * r;
    std::memcpy(out + p, &r, sizeof r);
    zz += zero & nought;
    nz += zero & ~nought;
  }
  for (int k = 0; k < kLanes; ++k) {
    zd.nzz -= zz[k];
    zd.nnz -= nz[k];
  }
  for (; p < n; ++p) out[p] = Hat ? zd.hat(x[p]) : zd.q(x[p], y[p]);
}

KEL_LANES_TARGET void quotients(const float* x, const float* y, float* out, std::int64_t n, ZeroDivide& zd) {
  divide<false>(x, y, out, n, zd);
}

KEL_LANES_TARGET void hats(const float* x, float* out, std::int64_t n, ZeroDivide& zd) {
  divide<true>(x, nullptr, out, n, zd);
}
