// The whole model on a hand-made data set: both blocks with the statement
// engine's stand-ins, the maps out of order, positions of VFA, VOA and VOM
// that no map reaches, zero divisions and sums that only a running sum in
// 4-byte reals gets right. Every computed storage is compared bit for bit
// with the values worked out here, and the terminal with the echoes and
// zero-divide counts worked out here.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "block_fixture.h"

namespace kel {
namespace {

using test::BlockTest;

// The sets of each storage's indices, from the model's table of coefficients.
const std::array<std::vector<i4>, 47> kSets{{
    {},        {3, 1},    {3, 6, 1}, {2, 6, 1}, {2, 6, 1}, {2, 1},    {2, 1},    {2, 1},    {2, 1},
    {2, 1, 1}, {9, 1},    {3, 6, 1}, {2, 6, 1}, {2, 6, 1}, {2, 1},    {2, 1},    {2, 1},    {2, 1},
    {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {7, 6, 1}, {8, 1},    {2, 1},    {8, 1},    {8, 1},    {8, 1},
    {3, 6, 1}, {3, 6, 1}, {2, 1},    {2, 1},    {2, 1},    {2, 1},    {2, 1},    {2, 1},    {2, 1},
    {2, 1},    {2, 6, 1}, {2, 6, 1}, {2, 6, 1}, {2, 6, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1},
    {2, 1},    {2, 1, 1},
}};

constexpr float kFill = -3.5f;

// The test's own copy of the model's arrays.
struct Array {
  std::array<i4, 3> e{1, 1, 1};
  std::vector<float> v;
  float& operator()(i4 i, i4 j, i4 k = 1) {
    return v[static_cast<std::size_t>((i - 1) + e[0] * ((j - 1) + e[1] * (k - 1)))];
  }
};

struct Reference {
  std::array<i4, 13> n{};                 // set sizes, from 1
  std::array<std::vector<i4>, 13> m;      // subset maps, from 1
  std::array<Array, 47> c;                // storages, from 1
  std::string out;                        // the terminal the blocks should write
  i4 zz = 0, nz = 0;

  i4 M(i4 s, i4 i) const { return m[static_cast<std::size_t>(s)][static_cast<std::size_t>(i) - 1]; }
  float q(float a, float b) {
    if (b != 0.0f) return a / b;
    if (a == 0.0f) return ++zz, 1.0f;
    return ++nz, 0.0f;
  }
  float h(float x) {
    const float a = 1.0f - x;
    return 100.0f * q(a, x);
  }
  void echo(const char* name) { out += "  Formula for '" + std::string(name) + "'\n"; }
  // The counts of a dividing formula, then afresh for the next.
  void report() {
    if (zz > 0)
      out += "   ( Number of ZERO DIVIDED BY ZERO operations was " + std::to_string(zz) +
             ". )\n    ( Default value used was 1.0000000. )\n";
    if (nz > 0)
      out += "   < Number of NONZERO DIVIDED BY ZERO operations was " + std::to_string(nz) +
             ". >\n    < Default value used was 0.0000000. >\n";
    zz = nz = 0;
  }
  // target = Q(a, b) element by element over arrays of one shape.
  void level(const char* name, i4 a, i4 b, i4 t) {
    echo(name);
    for (std::size_t p = 0; p < c[static_cast<std::size_t>(t)].v.size(); ++p)
      c[static_cast<std::size_t>(t)].v[p] = q(c[static_cast<std::size_t>(a)].v[p], c[static_cast<std::size_t>(b)].v[p]);
    report();
  }
  void hat(const char* name, i4 x, i4 t) {
    echo(name);
    for (std::size_t p = 0; p < c[static_cast<std::size_t>(t)].v.size(); ++p)
      c[static_cast<std::size_t>(t)].v[p] = h(c[static_cast<std::size_t>(x)].v[p]);
    report();
  }

  void run() {
    auto& C = c;
    echo("VFA");
    for (i4 k = 1; k <= n[1]; ++k)
      for (i4 j = 1; j <= n[6]; ++j)
        for (i4 i = 1; i <= n[3]; ++i) C[21](M(3, i), j, k) = C[2](i, j, k);
    echo("VFA");
    for (i4 k = 1; k <= n[1]; ++k)
      for (i4 j = 1; j <= n[6]; ++j)
        for (i4 i = 1; i <= n[2]; ++i) C[21](M(4, i), j, k) = C[3](i, j, k) + C[4](i, j, k);
    echo("VOA");
    for (i4 j = 1; j <= n[1]; ++j)
      for (i4 i = 1; i <= n[3]; ++i) C[22](M(5, M(3, i)), j) = C[1](i, j);
    echo("VOA");
    for (i4 j = 1; j <= n[1]; ++j)
      for (i4 i = 1; i <= n[6]; ++i) {
        float s = 0.0f;
        for (i4 t = 1; t <= n[7]; ++t) s = s + C[21](t, i, j);
        C[22](M(7, i), j) = s;
      }
    echo("VDM");
    for (i4 j = 1; j <= n[1]; ++j)
      for (i4 i = 1; i <= n[2]; ++i) {
        float s = 0.0f;
        for (i4 t = 1; t <= n[6]; ++t) s = s + C[13](i, t, j);
        C[23](i, j) = (C[15](i, j) + C[17](i, j)) + s;
      }
    echo("VOM");
    for (i4 j = 1; j <= n[1]; ++j)
      for (i4 i = 1; i <= n[3]; ++i) {
        float s = 0.0f;
        for (i4 t = 1; t <= n[6]; ++t) s = s + C[11](i, t, j);
        C[24](M(5, M(3, i)), j) = s;
      }
    echo("VOM");
    for (i4 j = 1; j <= n[1]; ++j)
      for (i4 i = 1; i <= n[9]; ++i) {
        float s = 0.0f;
        for (i4 t = 1; t <= n[1]; ++t) s = s + C[9](M(9, i), j, t);
        C[24](M(7, M(1, M(9, i))), j) = (C[23](M(9, i), j) + s) + C[10](i, j);
      }
    echo("VOM");
    for (i4 j = 1; j <= n[1]; ++j)
      for (i4 i = 1; i <= n[10]; ++i) {
        float s = 0.0f;
        for (i4 t = 1; t <= n[1]; ++t) s = s + C[9](M(10, i), j, t);
        C[24](M(7, M(1, M(10, i))), j) = C[23](M(10, i), j) + s;
      }
    echo("VOM");
    for (i4 j = 1; j <= n[1]; ++j)
      for (i4 i = 1; i <= n[4]; ++i) C[24](M(7, M(2, i)), j) = C[22](M(7, M(2, i)), j);
    level("TO_L", 22, 24, 25);
    hat("TO_HAT", 25, 26);
    echo("TF_L");
    for (i4 k = 1; k <= n[1]; ++k)
      for (i4 j = 1; j <= n[6]; ++j)
        for (i4 i = 1; i <= n[3]; ++i) C[27](i, j, k) = q(C[21](M(3, i), j, k), C[11](i, j, k));
    report();
    hat("TF_HAT", 27, 28);
    level("TPD_L", 6, 15, 29);
    hat("TPD_HAT", 29, 30);
    level("TPI_L", 5, 14, 31);
    hat("TPI_HAT", 31, 32);
    level("TGD_L", 8, 17, 33);
    hat("TGD_HAT", 33, 34);
    level("TGI_L", 7, 16, 35);
    hat("TGI_HAT", 35, 36);
    level("TFD_L", 4, 13, 37);
    hat("TFD_HAT", 37, 38);
    level("TFI_L", 3, 12, 39);
    hat("TFI_HAT", 39, 40);
    level("TXS_L", 9, 19, 41);
    hat("TXS_HAT", 41, 42);
    level("TMS_L", 18, 20, 43);
    hat("TMS_HAT", 43, 44);
    echo("TMSCU_L");
    for (i4 j = 1; j <= n[1]; ++j)
      for (i4 i = 1; i <= n[2]; ++i) {
        float s = 0.0f;
        for (i4 t = 1; t <= n[12]; ++t) s = s + C[43](i, j, M(12, t));
        C[45](i, j) = s;
      }
    echo("TMS1_HAT");
    for (float& x : C[46].v) x = 0.0f;
    echo("TMS1_HAT");
    for (i4 k = 1; k <= n[11]; ++k)
      for (i4 j = 1; j <= n[1]; ++j)
        for (i4 i = 1; i <= n[2]; ++i) {
          const float x = C[43](i, j, M(11, k));
          const float a = C[45](i, j) - x;
          C[46](i, j, M(11, k)) = 100.0f * q(a, x);
        }
    report();
  }
};

struct DataSet {
  std::string what;
  std::array<i4, 12> sizes;
  std::array<std::vector<i4>, 12> maps;
};

// Set 7 is larger than the images of subsets 3 and 4 together (position 4
// of it no map reaches), set 8 larger than those of subsets 5 and 7
// (position 3); every map is out of order.
const DataSet kFull{"full",
                    {2, 3, 2, 1, 1, 4, 6, 11, 1, 2, 1, 2},
                    {{{3, 1, 4}, {2}, {5, 2}, {6, 1, 3}, {9, 2, 7, 1, 11, 4}, {3}, {6, 10, 5, 8}, {2}, {2}, {3, 1},
                      {2}, {2, 1}}}};

class ModelData : public BlockTest {
 protected:
  // Gives the blocks and the reference the same data set.
  void prepare(const DataSet& d, Reference& r) {
    sizes = d.sizes;
    for (i4 s = 1; s <= 12; ++s) {
      r.n[static_cast<std::size_t>(s)] = d.sizes[static_cast<std::size_t>(s) - 1];
      const auto& map = d.maps[static_cast<std::size_t>(s) - 1];
      const i4 small = std::array<i4, 12>{2, 4, 3, 2, 7, 4, 6, 5, 9, 10, 11, 12}[static_cast<std::size_t>(s) - 1];
      const std::vector<i4> used(map.begin(), map.begin() + d.sizes[static_cast<std::size_t>(small) - 1]);
      maps[s] = used;
      r.m[static_cast<std::size_t>(s)] = used;
    }
    for (std::size_t n = 1; n <= 46; ++n) {
      Array& x = r.c[n];
      std::size_t count = 1;
      for (std::size_t k = 0; k < kSets[n].size(); ++k) {
        x.e[k] = d.sizes[static_cast<std::size_t>(kSets[n][k]) - 1];
        count *= static_cast<std::size_t>(x.e[k]);
      }
      x.v.assign(count, kFill);
      if (n > 20) continue;
      // Values from -4 to 12 in steps of 1, a 0 in about one of 17.
      for (std::size_t p = 0; p < count; ++p) x.v[p] = static_cast<float>((n * 13 + p * 7) % 17) - 4.0f;
    }
    // Sums over set 6 that a double or a regrouped sum gets wrong.
    if (d.sizes[5] == 4 && d.sizes[2] >= 1 && d.sizes[1] >= 1) {
      const float odd[4] = {1.0e8f, 1.0f, -1.0e8f, 0.5f};
      for (i4 s = 1; s <= 4; ++s) {
        r.c[13](1, s, 1) = odd[s - 1];
        r.c[11](1, s, 1) = odd[s - 1];
      }
    }
    for (std::size_t n = 1; n <= 20; ++n) data[static_cast<i4>(n)] = r.c[n].v;
  }
};

bool same_bits_all(std::span<const float> a, std::span<const float> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t p = 0; p < a.size(); ++p)
    if (std::bit_cast<std::uint32_t>(a[p]) != std::bit_cast<std::uint32_t>(b[p])) return false;
  return true;
}

TEST_F(ModelData, EveryComputedStorageAndEveryCountAsWorkedOutHere) {
  DataSet no_partners = kFull;
  no_partners.what = "set 12 empty";
  no_partners.sizes[11] = 0;
  DataSet no_sectors = kFull;
  no_sectors.what = "set 6 empty";
  for (std::size_t s : {1u, 3u, 5u, 8u, 9u}) no_sectors.sizes[s] = 0;  // set 6 and the sets inside it
  for (const DataSet& d : {kFull, no_partners, no_sectors}) {
    SCOPED_TRACE(d.what);
    TearDown();
    SetUp();
    QGINCF.value = kFill;
    Reference r;
    prepare(d, r);
    pass(true);
    ASSERT_TRUE(err.blank()) << error() << out();
    r.run();
    EXPECT_EQ(out(), r.out);
    for (i4 n = 21; n <= 46; ++n) EXPECT_TRUE(same_bits_all(keldrovan_c1.storage(n)->values, r.c[static_cast<std::size_t>(n)].v)) << n;

    // Pass 1 computes the same from the values the formulas left.
    r.out.clear();
    r.run();
    pass(false);
    EXPECT_EQ(out(), r.out);
    for (i4 n = 21; n <= 46; ++n) EXPECT_TRUE(same_bits_all(keldrovan_c1.storage(n)->values, r.c[static_cast<std::size_t>(n)].v)) << n;
  }
}

TEST_F(ModelData, SpecialPositionsOfTheFullSet) {
  QGINCF.value = kFill;
  Reference r;
  prepare(kFull, r);
  pass(true);
  ASSERT_TRUE(err.blank()) << error();
  // The running sums over set 6: 1.0E8 + 1 + -1.0E8 + 0.5 is 0.5, not 1.5.
  const float vdm = keldrovan_c1.C00023(1, 1);
  EXPECT_EQ(vdm, (r.c[15](1, 1) + r.c[17](1, 1)) + 0.5f);
  EXPECT_EQ(keldrovan_c1.C00024(11, 1), 0.5f);  // VOM(M5(M3(1))) = the sum over set 6
  // Positions no map reaches keep the fill: VFA at input 4, VOA and VOM at account 3.
  for (i4 j = 1; j <= 4; ++j) EXPECT_EQ(keldrovan_c1.C00021(4, j, 1), kFill);
  EXPECT_EQ(keldrovan_c1.C00022(3, 2), kFill);
  EXPECT_EQ(keldrovan_c1.C00024(3, 2), kFill);
  // TMS1_HAT: 0 where subset 11 does not reach its third index.
  EXPECT_EQ(keldrovan_c1.C00046(2, 1, 1), 0.0f);
}

}  // namespace
}  // namespace kel
