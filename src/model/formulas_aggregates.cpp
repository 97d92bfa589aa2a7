// VFA, VOA, VDM and VOM: copies and sums of the coefficients read, each
// formula filling the part of its target that its maps reach.
#include <cstring>

#include "model/formula_frame.h"

namespace kel {

namespace {

// sum[i] = sum[i] + term[i] for i < n: one term more in n running sums
// (the two never overlap: they lie in different storages), four at a time.
void add_terms(float* sum, const float* term, i4 n) {
  using Four = float __attribute__((vector_size(16)));
  // Whole groups of four go through the vector type, loaded and stored by memcpy so neither
  // pointer needs 16-byte alignment. With n = 10 this loop takes i = 0 and i = 4.
  i4 i = 0;
  for (; i + 4 <= n; i += 4) {
    Four a, b;
    std::memcpy(&a, sum + i, sizeof a);
    std::memcpy(&b, term + i, sizeof b);
    a = a + b;
    std::memcpy(sum + i, &a, sizeof a);
  }
  // The last n mod 4 values, here 8 and 9, are added one at a time, so each element still gets
  // exactly one addition.
  for (; i < n; ++i) sum[i] = sum[i] + term[i];
}

}  // namespace

// VFA(M3(i), j, k) = C00002(i, j, k). Rows of VFA that map 3 does not reach keep whatever they
// held.
void S00001(const FormulaTables& t, std::string_view flag, const Storage& C00002, Storage& C00021, Chars err) {
  FormulaFrame f("S00001", "VFA");
  // start runs first, so a flag of "n" or a pending problem returns before fits reads any table.
  if (!f.start(flag, err) || !f.fits(t, {{C00002, 2}, {C00021, 21}}, {3}, err)) return;
  const i4* m3 = SubsetMaps(t.SSMPST).map(3);
  const i4 n1 = set_size(t, 1), n6 = set_size(t, 6), n3 = set_size(t, 3);
  for (i4 k = 1; k <= n1; ++k)
    for (i4 j = 1; j <= n6; ++j)
      for (i4 i = 1; i <= n3; ++i) C00021(m3[i - 1], j, k) = C00002(i, j, k);
  // nullptr: there is no division, so there are no zero-divide counts to report.
  f.finish(t, nullptr, err);
}

// The same pattern as S00001, over set 2 and map 4, writing the sum C00003 + C00004.
void S00002(const FormulaTables& t, std::string_view flag, const Storage& C00003, const Storage& C00004,
            Storage& C00021, Chars err) {
  FormulaFrame f("S00002", "VFA");
  if (!f.start(flag, err) || !f.fits(t, {{C00003, 3}, {C00004, 4}, {C00021, 21}}, {4}, err)) return;
  const i4* m4 = SubsetMaps(t.SSMPST).map(4);
  const i4 n1 = set_size(t, 1), n6 = set_size(t, 6), n2 = set_size(t, 2);
  for (i4 k = 1; k <= n1; ++k)
    for (i4 j = 1; j <= n6; ++j)
      for (i4 i = 1; i <= n2; ++i) C00021(m4[i - 1], j, k) = C00003(i, j, k) + C00004(i, j, k);
  f.finish(t, nullptr, err);
}

// The maps compose. M3 takes i into set 7 and M5 takes that into set 8, so with M3(2) = 4 and
// M5(4) = 6, element 2 lands in row 6.
void S00003(const FormulaTables& t, std::string_view flag, const Storage& C00001, Storage& C00022, Chars err) {
  FormulaFrame f("S00003", "VOA");
  if (!f.start(flag, err) || !f.fits(t, {{C00001, 1}, {C00022, 22}}, {3, 5}, err)) return;
  const SubsetMaps maps(t.SSMPST);
  const i4* m3 = maps.map(3);
  const i4* m5 = maps.map(5);
  const i4 n1 = set_size(t, 1), n3 = set_size(t, 3);
  for (i4 j = 1; j <= n1; ++j)
    for (i4 i = 1; i <= n3; ++i) C00022(m5[m3[i - 1] - 1], j) = C00001(i, j);
  f.finish(t, nullptr, err);
}

// VOA(M7(i), j) is the sum over set 7 of C00021(s, i, j), started from 0 and added in the order of
// s.
void S00004(const FormulaTables& t, std::string_view flag, const Storage& C00021, Storage& C00022, Chars err) {
  FormulaFrame f("S00004", "VOA");
  if (!f.start(flag, err) || !f.fits(t, {{C00021, 21}, {C00022, 22}}, {7}, err)) return;
  const i4* m7 = SubsetMaps(t.SSMPST).map(7);
  const i4 n1 = set_size(t, 1), n6 = set_size(t, 6), n7 = set_size(t, 7);
  for (i4 j = 1; j <= n1; ++j)
    for (i4 i = 1; i <= n6; ++i) {
      float sum = 0.0f;
      for (i4 s = 1; s <= n7; ++s) sum = sum + C00021(s, i, j);
      C00022(m7[i - 1], j) = sum;
    }
  f.finish(t, nullptr, err);
}

// VDM(i, j) = (C00015 + C00017) + the sum over s of C00013(i, s, j), with the pair added before
// the sum as the formula orders it.
void S00005(const FormulaTables& t, std::string_view flag, const Storage& C00013, const Storage& C00015,
            const Storage& C00017, Storage& C00023, Chars err) {
  FormulaFrame f("S00005", "VDM");
  if (!f.start(flag, err) || !f.fits(t, {{C00013, 13}, {C00015, 15}, {C00017, 17}, {C00023, 23}}, {}, err)) return;
  const i4 n1 = set_size(t, 1), n2 = set_size(t, 2), n6 = set_size(t, 6);
  // Each column of VDM first holds its running sums, which take the terms of
  // C00013 in storage order (s outer, i inner): every sum still adds its
  // terms in the order of s, from 0.
  for (i4 j = 1; j <= n1; ++j) {
    // An empty set 2 leaves nothing to fill, and element (1, j), whose address is taken next,
    // would not exist.
    if (n2 <= 0) continue;
    // The n2 elements of VDM's column j are contiguous and serve as its running sums.
    float* sum = &C00023(1, j);
    for (i4 i = 0; i < n2; ++i) sum[i] = 0.0f;
    // at(1, s, j) is the offset of C00013's column (., s, j), whose n2 values are contiguous as
    // well.
    for (i4 s = 1; s <= n6; ++s) add_terms(sum, C00013.values.data() + C00013.at(1, s, j), n2);
    for (i4 i = 1; i <= n2; ++i) {
      // sum[i - 1] is C00023(i, j) itself, read here before the store below replaces the running
      // sum with the result.
      const float pair = C00015(i, j) + C00017(i, j);
      C00023(i, j) = pair + sum[i - 1];
    }
  }
  f.finish(t, nullptr, err);
}

// VOM(M5(M3(i)), j) = the sum over set 6 of C00011(i, s, j).
void S00006(const FormulaTables& t, std::string_view flag, const Storage& C00011, Storage& C00024, Chars err) {
  FormulaFrame f("S00006", "VOM");
  if (!f.start(flag, err) || !f.fits(t, {{C00011, 11}, {C00024, 24}}, {3, 5}, err)) return;
  const SubsetMaps maps(t.SSMPST);
  const i4* m3 = maps.map(3);
  const i4* m5 = maps.map(5);
  const i4 n1 = set_size(t, 1), n3 = set_size(t, 3), n6 = set_size(t, 6);
  for (i4 j = 1; j <= n1; ++j)
    for (i4 i = 1; i <= n3; ++i) {
      float sum = 0.0f;
      for (i4 s = 1; s <= n6; ++s) sum = sum + C00011(i, s, j);
      C00024(m5[m3[i - 1] - 1], j) = sum;
    }
  f.finish(t, nullptr, err);
}

// For each i of set 9, g = M9(i) is in set 2, and M1 then M7 carry g into set 8. C00010 stays
// indexed by i.
void S00007(const FormulaTables& t, std::string_view flag, const Storage& C00009, const Storage& C00010,
            const Storage& C00023, Storage& C00024, Chars err) {
  FormulaFrame f("S00007", "VOM");
  if (!f.start(flag, err) || !f.fits(t, {{C00009, 9}, {C00010, 10}, {C00023, 23}, {C00024, 24}}, {1, 7, 9}, err))
    return;
  const SubsetMaps maps(t.SSMPST);
  const i4* m1 = maps.map(1);
  const i4* m7 = maps.map(7);
  const i4* m9 = maps.map(9);
  const i4 n1 = set_size(t, 1), n9 = set_size(t, 9);
  for (i4 j = 1; j <= n1; ++j)
    for (i4 i = 1; i <= n9; ++i) {
      const i4 g = m9[i - 1];
      float sum = 0.0f;
      for (i4 s = 1; s <= n1; ++s) sum = sum + C00009(g, j, s);
      const float pair = C00023(g, j) + sum;
      C00024(m7[m1[g - 1] - 1], j) = pair + C00010(i, j);
    }
  f.finish(t, nullptr, err);
}

// This is S00007 over map 10, without the C00010 term.
void S00008(const FormulaTables& t, std::string_view flag, const Storage& C00009, const Storage& C00023,
            Storage& C00024, Chars err) {
  FormulaFrame f("S00008", "VOM");
  if (!f.start(flag, err) || !f.fits(t, {{C00009, 9}, {C00023, 23}, {C00024, 24}}, {1, 7, 10}, err)) return;
  const SubsetMaps maps(t.SSMPST);
  const i4* m1 = maps.map(1);
  const i4* m7 = maps.map(7);
  const i4* m10 = maps.map(10);
  const i4 n1 = set_size(t, 1), n10 = set_size(t, 10);
  for (i4 j = 1; j <= n1; ++j)
    for (i4 i = 1; i <= n10; ++i) {
      const i4 g = m10[i - 1];
      float sum = 0.0f;
      for (i4 s = 1; s <= n1; ++s) sum = sum + C00009(g, j, s);
      C00024(m7[m1[g - 1] - 1], j) = C00023(g, j) + sum;
    }
  f.finish(t, nullptr, err);
}

// a = M7(M2(i)) carries i from set 4 through set 6 into set 8. VOM copies VOA at that same
// position.
void S00009(const FormulaTables& t, std::string_view flag, const Storage& C00022, Storage& C00024, Chars err) {
  FormulaFrame f("S00009", "VOM");
  if (!f.start(flag, err) || !f.fits(t, {{C00022, 22}, {C00024, 24}}, {2, 7}, err)) return;
  const SubsetMaps maps(t.SSMPST);
  const i4* m2 = maps.map(2);
  const i4* m7 = maps.map(7);
  const i4 n1 = set_size(t, 1), n4 = set_size(t, 4);
  for (i4 j = 1; j <= n1; ++j)
    for (i4 i = 1; i <= n4; ++i) {
      const i4 a = m7[m2[i - 1] - 1];
      C00024(a, j) = C00022(a, j);
    }
  f.finish(t, nullptr, err);
}

}  // namespace kel
