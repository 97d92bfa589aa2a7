/*
 * Moves values between a compact array sized by a part's counts and a coefficient's full array of
 * declared dimensions, for seven real arguments (QGTRSS) or two integer ones (QGTISS). Both entry
 * points pack their scalar arguments into a PartDescription and hand it to copy_part. copy_part
 * tests the counts, the room in the compact array, the starts and the direction, then has
 * map_indexes turn every part index into a full-array offset through its argument's chain. Only
 * when all offsets are in range does it copy. QGCSMR separately counts the records a coefficient
 * takes when split into blocks of mmrdr less 20 values.
 */
#include "engine/statements/part_copies.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/auxiliary/auxiliary_damage.h"
#include "services/error_trace.h"
#include "services/install_params.h"

namespace kel {

namespace {

using i8 = std::int64_t;

// The description of a part over K arguments.
template <std::size_t K>
struct PartDescription {
  // For each argument k, n is the part's count, bd the full array's declared dimension and bs the
  // 1-based start of the part in that dimension.
  std::array<i4, K> n;
  std::array<i4, K> bd;
  std::array<i4, K> bs;
};

// A part that the statement's records describe wrongly.
void internal_error(std::string_view routine, std::string_view text, Chars err) {
  fault_in_statement(routine, text, err);
}

// a * b for non-negative factors, held at the largest value instead of overflowing.
i8 times(i8 a, i8 b) {
  constexpr i8 big = std::numeric_limits<i8>::max();
  // Testing a > big / b before multiplying keeps the product from overflowing; with b = 2 and a
  // above half the maximum, the result is held at the maximum.
  return (b != 0 && a > big / b) ? big : a * b;
}

// Counts past the i4 range are reported as the largest i4 rather than wrapping to a negative
// value.
i4 clamp_to_i4(i8 v) {
  return v > std::numeric_limits<i4>::max() ? std::numeric_limits<i4>::max() : static_cast<i4>(v);
}

// Per argument, the offset in the full array (in elements) of each part
// index, the chain followed and every step tested. False when an index
// leaves the subset-map store, the offsets, the chain list or the full array.
template <std::size_t K>
bool map_indexes(const PartDescription<K>& p, i4 dssmp, std::span<const i4> ssmp, std::span<const i4> nssmap,
                 i4 mxmpsk, std::span<const i4> chain, i4 mmnss, std::span<const i4> ssios, std::size_t nfull,
                 std::array<std::vector<i8>, K>& offsets) {
  // Each table's usable length is the smaller of its stated size and its span's size, so a stated
  // size larger than the data cannot index past the span.
  const i8 nmap = std::min<i8>(dssmp, static_cast<i8>(ssmp.size()));
  const i8 nios = std::min<i8>(mmnss, static_cast<i8>(ssios.size()));
  const i8 nchain = std::min<i8>(mxmpsk, static_cast<i8>(chain.size()));
  if (nssmap.size() < K) return false;
  i8 total = 1;
  for (std::size_t k = 0; k < K; ++k) {
    if (p.bd[k] < 1) return false;
    total = times(total, p.bd[k]);
  }
  // The dimension product must fit in the full array, so any offset built from in-range indexes
  // and these strides stays below nfull.
  if (total > static_cast<i8>(nfull)) return false;
  i8 first = 0;
  i8 stride = 1;
  // The chains lie end to end in chain: argument k's chain starts where argument k-1's ended, and
  // the stride grows as the product of the earlier dimensions.
  for (std::size_t k = 0; k < K; ++k) {
    const i8 cl = nssmap[k];
    const i8 len = cl < 0 ? -cl : cl;
    if (first + len > nchain) return false;
    auto& off = offsets[k];
    off.resize(static_cast<std::size_t>(p.n[k]));
    for (i8 i = 1; i <= p.n[k]; ++i) {
      i8 m = i;
      // Each step maps m. A positive length looks up SSMP at e + m, so e = 10 and m = 3 give the
      // 13th entry. A negative length adds SSIOS of subset e to m.
      for (i8 c = 0; c < len; ++c) {
        const i8 e = chain[static_cast<std::size_t>(first + c)];
        if (cl > 0) {
          if (e + m < 1 || e + m > nmap) return false;
          m = ssmp[static_cast<std::size_t>(e + m - 1)];
        } else {
          if (e < 1 || e > nios) return false;
          m += ssios[static_cast<std::size_t>(e - 1)];
        }
      }
      // The mapped index is placed after the start. With bs = 4 and m = 2, f = 5 must lie in
      // 1..bd. For argument 2 with bd1 = 10, the offset is (f-1)*10.
      const i8 f = static_cast<i8>(p.bs[k]) + m - 1;
      if (f < 1 || f > p.bd[k]) return false;
      off[static_cast<std::size_t>(i - 1)] = (f - 1) * stride;
    }
    first += len;
    stride *= p.bd[k];
  }
  return true;
}

// The common work of QGTRSS and QGTISS: the tests of the description, all
// made before anything is copied, then the copy with the first index fastest.
template <class T, std::size_t K>
void copy_part(std::string_view routine, std::string_view dir, i4 dsvect, std::string_view dsname,
               std::span<T> svect, const PartDescription<K>& p, std::span<T> full, i4 dssmp,
               std::span<const i4> ssmp, std::span<const i4> nssmap, i4 mxmpsk, std::span<const i4> chain, i4 mmnss,
               std::span<const i4> ssios, Chars err) {
  // A negative count enters the product as 0. A count below 1 marks the part empty, but the tests
  // below still run before the early return.
  bool empty = false;
  i8 count = 1;
  for (std::size_t k = 0; k < K; ++k) {
    if (p.n[k] < 1) empty = true;
    count = times(count, p.n[k] < 0 ? 0 : p.n[k]);
  }
  // The compact array is short, by its stated length or its span. For direction "f" with a named
  // array and dsvect too small, this is a room report with the needed count; every other case is
  // an internal error.
  if (static_cast<i8>(dsvect) < count || static_cast<i8>(svect.size()) < count) {
    if (text_eq(dir, "f") && !text_eq(dsname, "?") && static_cast<i8>(dsvect) < count) {
      return room_in_statement(clamp_to_i4(count), dsvect, dsname, routine, err);
    }
    return internal_error(routine, "E-DSVECT problem", err);
  }
  // The part must lie inside the declared dimension, n + bs - 1 <= bd; bs = 3 and n = 8 need bd of
  // at least 10.
  for (std::size_t k = 0; k < K; ++k)
    if (static_cast<i8>(p.bd[k]) < static_cast<i8>(p.n[k]) + p.bs[k] - 1)
      return internal_error(routine, "E-BS,N,BD problem", err);
  // An argument with two or more elements must start at 1; only a single element may start later.
  for (std::size_t k = 0; k < K; ++k)
    if (p.n[k] >= 2 && p.bs[k] >= 2) return internal_error(routine, "E-BS,N problem", err);
  const bool to_full = text_eq(dir, "t");
  if (!to_full && !text_eq(dir, "f")) return internal_error(routine, "E-ACT problem", err);
  if (empty) return;

  std::array<std::vector<i8>, K> offsets;
  if (!map_indexes(p, dssmp, ssmp, nssmap, mxmpsk, chain, mmnss, ssios, full.size(), offsets))
    return internal_error(routine, "E-BS,N,BD problem", err);

  // Arguments 2..K run as an odometer; argument 1 is the inner loop.
  std::array<std::size_t, K> idx{};
  // c walks the compact array in order, because that array holds the part first index fastest.
  std::size_t c = 0;
  const auto& off1 = offsets[0];
  for (;;) {
    i8 base = 0;
    for (std::size_t k = 1; k < K; ++k) base += offsets[k][idx[k]];
    for (std::size_t i = 0; i < off1.size(); ++i, ++c) {
      // The full-array position is the sum of the arguments' offsets, which map_indexes has
      // already bounded.
      const auto f = static_cast<std::size_t>(base + off1[i]);
      if (to_full)
        full[f] = svect[c];
      else
        svect[c] = full[f];
    }
    // Advance the odometer: an argument that reaches its count resets to 0 and carries into the
    // next one. A carry past the last argument ends the copy; with K = 2 and n2 = 3, idx[1] runs
    // 0, 1, 2 and then stops.
    std::size_t k = 1;
    while (k < K && ++idx[k] == offsets[k].size()) idx[k++] = 0;
    if (k == K) break;
  }
}

}  // namespace

void QGTRSS(std::string_view dir, i4 dsvect, std::string_view dsname, std::span<float> svect,
            i4 n1, i4 n2, i4 n3, i4 n4, i4 n5, i4 n6, i4 n7,
            i4 bd1, i4 bd2, i4 bd3, i4 bd4, i4 bd5, i4 bd6, i4 bd7, std::span<float> full,
            i4 bs1, i4 bs2, i4 bs3, i4 bs4, i4 bs5, i4 bs6, i4 bs7,
            i4 dssmp, std::span<const i4> ssmp, std::span<const i4> nssmap, i4 mxmpsk, std::span<const i4> chain,
            i4 mmnss, std::span<const i4> ssios, Chars err) {
  // The fields are filled in the order n, bd, bs, the order of PartDescription's members.
  const PartDescription<7> p{{n1, n2, n3, n4, n5, n6, n7},
                             {bd1, bd2, bd3, bd4, bd5, bd6, bd7},
                             {bs1, bs2, bs3, bs4, bs5, bs6, bs7}};
  copy_part<float, 7>("QGTRSS", dir, dsvect, dsname, svect, p, full, dssmp, ssmp, nssmap, mxmpsk, chain, mmnss, ssios,
                      err);
}

void QGTISS(std::string_view dir, i4 dsvect, std::string_view dsname, std::span<i4> svect, i4 n1, i4 n2,
            i4 bd1, i4 bd2, std::span<i4> full, i4 bs1, i4 bs2, i4 dssmp, std::span<const i4> ssmp,
            std::span<const i4> nssmap, i4 mxmpsk, std::span<const i4> chain, i4 mmnss,
            std::span<const i4> ssios, Chars err) {
  const PartDescription<2> p{{n1, n2}, {bd1, bd2}, {bs1, bs2}};
  copy_part<i4, 2>("QGTISS", dir, dsvect, dsname, svect, p, full, dssmp, ssmp, nssmap, mxmpsk, chain, mmnss, ssios,
                   err);
}

// Returns 0 after any reported error.
i4 QGCSMR(i4 csno, i4 numcs, std::span<const i4> csnind, std::span<const i4> csstrt, i4 dcsstn,
          std::span<const i4> csstn, i4 numst, std::span<const i4> ssz, Chars err) {
  i4 mmrdr = 0;
  KLBNF1("mmrdr", mmrdr, err);
  if (err.is_error()) {
    PERET("QGCSMR");
    return 0;
  }
  // budget is the number of values one block may hold.
  const i8 budget = mmrdr - 20;
  if (csno < 1 || csno > numcs || static_cast<std::size_t>(csno) > csnind.size() ||
      static_cast<std::size_t>(csno) > csstrt.size()) {
    internal_error("QGCSMR", "E-Unexpected CSNO", err);
    return 0;
  }
  // Coefficient csno has nargs arguments starting at position start of CSSTN (1-based); each entry
  // there names a set whose size is read from SSZ.
  const i4 nargs = csnind[static_cast<std::size_t>(csno - 1)];
  const i4 start = csstrt[static_cast<std::size_t>(csno - 1)];
  std::vector<i8> sizes;
  for (i4 a = 0; a < nargs; ++a) {
    const i8 pos = static_cast<i8>(start) + a;
    if (pos < 1 || pos > dcsstn || pos > static_cast<i8>(csstn.size())) {
      internal_error("QGCSMR", "E-Unexpected CSSTN", err);
      return 0;
    }
    const i4 set = csstn[static_cast<std::size_t>(pos - 1)];
    if (set < 1 || set > numst || static_cast<std::size_t>(set) > ssz.size()) {
      internal_error("QGCSMR", "E-Unexpected CSSTN", err);
      return 0;
    }
    sizes.push_back(ssz[static_cast<std::size_t>(set - 1)]);
  }
  std::size_t k = 0;
  i8 product = 1;
  while (k < sizes.size() && product * sizes[k] <= budget) product *= sizes[k++];
  if (k == sizes.size()) return 2;
  // per_block is how many slices of argument k fit beside the leading product; budget 100 and
  // product 30 give 3.
  const i8 per_block = product > 0 ? budget / product : 0;
  // When an argument is left to split and mmrdr is 20 or less, no slice fits and this error is
  // reported.
  if (per_block < 1) {
    internal_error("QGCSMR", "E-Unexpected MMRDR", err);
    return 0;
  }
  // Argument k splits into ceil(sizes[k]/per_block) pieces, and each later argument multiplies the
  // count. Sizes 30, 10, 4 with budget 100 give product 30, per_block 3, then 4 pieces, then 16
  // blocks, returned as 17.
  i8 blocks = (sizes[k] - 1) / per_block + 1;
  for (std::size_t j = k + 1; j < sizes.size(); ++j) {
    blocks *= sizes[j];
    // Once past the i4 range the loop stops, and clamp_to_i4 holds the result at the largest i4.
    if (blocks > std::numeric_limits<i4>::max()) break;
  }
  return clamp_to_i4(blocks + 1);
}

}  // namespace kel
