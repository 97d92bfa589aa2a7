// TMSCU_L, the sum of TMS_L over the map of subset 12, and TMS1_HAT: 0, then
// filled where the map of subset 11 reaches its third index.
#include "model/formula_frame.h"

#include <algorithm>

namespace kel {

void S00030(const FormulaTables& t, std::string_view flag, const Storage& C00043, Storage& C00045, Chars err) {
  FormulaFrame f("S00030", "TMSCU_L");
  if (!f.start(flag, err) || !f.fits(t, {{C00043, 43}, {C00045, 45}}, {12}, err)) return;
  const i4* m12 = SubsetMaps(t.SSMPST).map(12);
  const i4 n1 = set_size(t, 1), n2 = set_size(t, 2), n12 = set_size(t, 12);
  for (i4 j = 1; j <= n1; ++j)
    for (i4 i = 1; i <= n2; ++i) {
      float sum = 0.0f;
      for (i4 s = 1; s <= n12; ++s) sum = sum + C00043(i, j, m12[s - 1]);
      C00045(i, j) = sum;
    }
  f.finish(t, nullptr, err);
}

void S00031(const FormulaTables& t, std::string_view flag, Storage& C00046, Chars err) {
  FormulaFrame f("S00031", "TMS1_HAT");
  if (!f.start(flag, err) || !f.fits(t, {{C00046, 46}}, {}, err)) return;
  std::fill(C00046.values.begin(), C00046.values.begin() + C00046.count(), 0.0f);
  f.finish(t, nullptr, err);
}

// TMS1_HAT(i, j, M11(k)) = 100 * Q(TMSCU_L(i, j) - TMS_L(i, j, M11(k)), TMS_L(i, j, M11(k))),
// the loop over subset 11 outermost.
void S00032(const FormulaTables& t, std::string_view flag, const Storage& C00043, const Storage& C00045,
            Storage& C00046, float dzz, float dnz, Chars err) {
  FormulaFrame f("S00032", "TMS1_HAT");
  if (!f.start(flag, err) || !f.fits(t, {{C00043, 43}, {C00045, 45}, {C00046, 46}}, {11}, err)) return;
  ZeroDivide zd{dzz, dnz};
  const i4* m11 = SubsetMaps(t.SSMPST).map(11);
  const i4 n1 = set_size(t, 1), n2 = set_size(t, 2), n11 = set_size(t, 11);
  for (i4 k = 1; k <= n11; ++k) {
    const i4 r = m11[k - 1];
    for (i4 j = 1; j <= n1; ++j)
      for (i4 i = 1; i <= n2; ++i) {
        const float x = C00043(i, j, r);
        const float a = C00045(i, j) - x;
        C00046(i, j, r) = 100.0f * zd.q(a, x);
      }
  }
  f.finish(t, &zd, err);
}

}  // namespace kel
