/*
 * Writes whole real arrays for the tests: counting gives the values 1 to n, and put_array declares
 * each of the seven sizes as at least one, then calls PUT7R when there is no labelling, or PUT7RE
 * after copying the labelling into fixed-width name arrays and position vectors.
 */
#include "real_array_fixture.h"

#include <algorithm>
#include <numeric>

#include "header_array/real_array_write.h"

namespace kel::test {

std::vector<float> counting(std::size_t n) {
  std::vector<float> v(n);
  std::iota(v.begin(), v.end(), 1.0f);
  return v;
}

void put_array(std::int32_t unit, std::string_view header, const std::vector<float>& a, const Sizes& s,
               const Labelling* lb, std::string_view lname, bool report, Chars err) {
  Sizes e;
  // A zero size is still declared as 1, so sizes {3,0,4,1,1,1,1} are declared {3,1,4,1,1,1,1}
  // while s passes the true sizes.
  for (int d = 0; d < 7; ++d) e[d] = std::max(s[d], 1);
  if (!lb) {
    PUT7R(unit, header, a, e[0], e[1], e[2], e[3], e[4], e[5], e[6], 1, 1, 1, 1, 1, 1, 1, s[0], s[1], s[2], s[3], s[4],
          s[5], s[6], lname, 8000, report, err);
    return;
  }
  // Keeps the arrays at least one entry long when there are no set arguments; the argument count
  // passed stays args.size(), which is then zero.
  const std::size_t n = std::max<std::size_t>(lb->args.size(), 1);
  CharArray setnam(12, n), stelst(1, n), elnam(12, std::max<std::size_t>(lb->elnam.size(), 1));
  std::vector<std::int32_t> elad(n, 0), elstrt(n, 0);
  for (std::size_t i = 0; i < lb->args.size(); ++i) {
    setnam(i + 1) = lb->args[i].set;
    stelst(i + 1) = std::string(1, lb->args[i].code);
    elad[i] = lb->args[i].elad;
    // An elstrt shorter than args leaves the remaining starts at zero.
    if (i < lb->elstrt.size()) elstrt[i] = lb->elstrt[i];
  }
  for (std::size_t k = 0; k < lb->elnam.size(); ++k) elnam(k + 1) = lb->elnam[k];
  PUT7RE(unit, header, a, e[0], e[1], e[2], e[3], e[4], e[5], e[6], 1, 1, 1, 1, 1, 1, 1, s[0], s[1], s[2], s[3], s[4],
         s[5], s[6], true, lb->aconly, static_cast<std::int32_t>(lb->args.size()), n12("COEF"), lb->elstor,
         static_cast<std::int32_t>(n), setnam, stelst, elad, elstrt, static_cast<std::int32_t>(elnam.count()), elnam,
         lname, 8000, report, err);
}

}  // namespace kel::test
