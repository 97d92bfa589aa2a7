// The coefficient store: the model's 46 coefficients, each an array of
// 4-byte reals over 2 or 3 sets, first index fastest, reached by the library
// only through its storage number CSNO.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/fixed_text.h"
#include "platform/large_blocks.h"

namespace kel {

inline constexpr i4 kNumStorages = 46;

// One storage: its values and the extents it was allocated with (the third
// extent is 1 for a storage of 2 indices). Before allocation every extent is 0.
struct CoefficientStorage {
  rt::LastingArray<float> values;
  std::array<i4, 3> extent{0, 0, 0};
  bool allocated = false;

  // Number of values: the product of the extents, an extent below 0 counting as 0.
  std::int64_t count() const;
  // Zero-based position of value (i, j, k), first index fastest; 64-bit.
  std::int64_t at(i4 i, i4 j, i4 k = 1) const {
    return (std::int64_t{i} - 1) + std::int64_t{extent[0]} * ((std::int64_t{j} - 1) + std::int64_t{extent[1]} * (k - 1));
  }
  float& operator()(i4 i, i4 j, i4 k = 1) { return values[static_cast<std::size_t>(at(i, j, k))]; }
  float operator()(i4 i, i4 j, i4 k = 1) const { return values[static_cast<std::size_t>(at(i, j, k))]; }
  void reset();
};

// The sets of a storage's indices, first index first (0 beyond its rank).
struct StorageSets {
  i4 rank;
  std::array<i4, 3> set;
};
// The sets of storage csno (1 to 46).
const StorageSets& storage_sets(i4 csno);

// Module keldrovan_c1: the storages C00001 to C00046 and nothing else.
struct KeldrovanC1Module {
  CoefficientStorage C00001, C00002, C00003, C00004, C00005, C00006, C00007, C00008, C00009, C00010;
  CoefficientStorage C00011, C00012, C00013, C00014, C00015, C00016, C00017, C00018, C00019, C00020;
  CoefficientStorage C00021, C00022, C00023, C00024, C00025, C00026, C00027, C00028, C00029, C00030;
  CoefficientStorage C00031, C00032, C00033, C00034, C00035, C00036, C00037, C00038, C00039, C00040;
  CoefficientStorage C00041, C00042, C00043, C00044, C00045, C00046;

  // Storage csno (1 to 46); nullptr for any other number.
  CoefficientStorage* storage(i4 csno);
  void reset();
};
extern KeldrovanC1Module keldrovan_c1;

// Number of values of storage CSNO: 0 before it is allocated and for a
// number that is no storage; err is never written.
i4 SSCSZ(i4 CSNO, Chars err);
// Copies every value of storage CSNO into RCMEM from its first value on,
// first index fastest. ICMEM is not touched (the model has no integer
// coefficients). SSZ must hold the sizes the storage was allocated with.
void SSCTRI(i4 MMNST, std::span<const i4> SSZ, i4 CSNO, i4 DRCMEM, std::span<float> RCMEM, i4 DICMEM,
            std::span<i4> ICMEM, Chars err);
// The reverse of SSCTRI: RCMEM from its first value on into storage CSNO.
void SSRITC(i4 MMNST, std::span<const i4> SSZ, i4 CSNO, i4 DRCMEM, std::span<const float> RCMEM, i4 DICMEM,
            std::span<const i4> ICMEM, Chars err);
// Allocates storage CSNO to the sizes of its sets in SSZ and fills it as
// QGINCF says. A number that is no storage does nothing.
void SSAL1C(i4 CSNO, i4 MMNST, std::span<const i4> SSZ, Chars err);

// The values of storage csno in place, first index fastest: what SSCTRI
// would copy out. Empty for a number that is no storage and for a storage
// that SSCTRI would refuse (not allocated with the sizes in SSZ).
std::span<float> storage_in_place(i4 MMNST, std::span<const i4> SSZ, i4 csno);

}  // namespace kel
