/*
 * Copies coefficients out of the store into caller memories from a 1-based start position. Each
 * memory's length is its declared size, cut to the array's real size. The store is handed the tail
 * from the start with the length left there. SSRSMV appends a coefficient's integer values to
 * QGSMVL's set-mapping value store. It records where they begin and moves NUMSMV past them.
 */
#include "model/store_entry_points.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/blocks/qgsmvl.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/tables/allocation.h"
#include "platform/status.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// The length of a memory as far as both its declared size and the array reach.
i4 length_of(i4 declared, std::size_t size) {
  // Declared 10 over a 6-entry span gives 6. Declared -3 gives 0, which later refuses every start.
  return static_cast<i4>(std::clamp<std::int64_t>(declared, 0, static_cast<std::int64_t>(size)));
}

// Refuses a start outside 1 to the length; else the length left from it.
bool left_from(i4 start, i4 length, std::string_view length_name, std::string_view start_name, i4& left,
               Chars err) {
  // The upper bound is checked first, so a zero length fails even for start 1. For length 10 and
  // start 4, left is 7 (entries 4 to 10).
  INCPAR(start, length, length_name, err);
  if (!err.is_error()) INCPAR(1, start, start_name, err);
  if (err.is_error()) return false;
  left = length - start + 1;
  return true;
}

}  // namespace

void QGCTRI(i4 MMNST, std::span<const i4> SSZ, i4 CSNO, i4 DRCMEM, std::span<float> RCMEM, i4 RSTART, i4 DICMEM,
            std::span<i4> ICMEM, i4 ISTART, Chars err) {
  i4 rleft = 0, ileft = 0;
  if (!left_from(RSTART, length_of(DRCMEM, RCMEM.size()), "DRCMEM", "RSTART", rleft, err) ||
      !left_from(ISTART, length_of(DICMEM, ICMEM.size()), "DICMEM", "ISTART", ileft, err))
    return PERET("QGCTRI");
  // RSTART is 1-based. Because rleft is at most the size minus RSTART plus 1, the subspan stays
  // inside RCMEM.
  coefficient_store().to_memory(MMNST, SSZ, CSNO, rleft, RCMEM.subspan(static_cast<std::size_t>(RSTART - 1), rleft),
                                ileft, ICMEM.subspan(static_cast<std::size_t>(ISTART - 1), ileft), err);
  if (err.is_error()) PERET("QGCTRI");
}

void QGUTV(i4 MMNST, std::span<const i4> SSZ, i4 CSNO, i4 DUCMEM, std::span<float> UCMEM, i4 START, Chars err) {
  i4 left = 0;
  if (!left_from(START, length_of(DUCMEM, UCMEM.size()), "DUCMEM", "START", left, err)) return PERET("QGUTV");
  coefficient_store().updates(MMNST, SSZ, CSNO, left, UCMEM.subspan(static_cast<std::size_t>(START - 1), left), err);
  if (err.is_error()) PERET("QGUTV");
}

void SSRSMV(i4 CSNO, i4 SETNO, i4 MMNST, std::span<const i4> SSZ, i4 NSTART, std::span<i4> STARTS, Chars err) {
  // The set and the coefficient's entry of the start table must be there.
  INCPAR(SETNO, length_of(MMNST, SSZ.size()), "MMNST", err);
  if (!err.is_error()) INCPAR(1, SETNO, "SETNO", err);
  if (!err.is_error()) INCPAR(CSNO, length_of(NSTART, STARTS.size()), "NSTART", err);
  if (!err.is_error()) INCPAR(1, CSNO, "CSNO", err);
  if (err.is_error()) return PERET("SSRSMV");
  auto& m = QGSMVL;
  // A negative set size counts as an empty set.
  const i4 s = std::max(SSZ[static_cast<std::size_t>(SETNO - 1)], 0);
  // An empty set still takes one place, so each coefficient gets a start of its own. With NUMSMV
  // 10 and s 0, need is 11.
  const i4 places = std::max(1, s);
  const std::int64_t need = std::int64_t{m.NUMSMV} + places;
  // The i4 sum could overflow, so this is reported as no memory before ALLSMV is called.
  if (need > std::numeric_limits<i4>::max()) {
    KLAERR(rt::kNoMemory, err);
    PERETM("SSRSMV", err);
    return;
  }
  ALLSMV("d", static_cast<i4>(need), err);
  if (err.is_error()) return PERET("SSRSMV");
  // The values go to the store from the entry after those in use.
  const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(m.NUMSMV), m.STMVAL.size());
  const std::span<i4> target = std::span<i4>(m.STMVAL).subspan(from);
  std::array<float, 1> scratch{0.0f};
  // Only integer values are wanted, so the real memory is a one-value scratch. The integer length
  // is cut to the entries that target holds.
  coefficient_store().to_memory(MMNST, SSZ, CSNO, 1, scratch, length_of(s, target.size()),
                                target.first(std::min<std::size_t>(static_cast<std::size_t>(places), target.size())),
                                err);
  if (err.is_error()) return PERET("SSRSMV");
  // The start is 1-based: NUMSMV 10 records 11.
  STARTS[static_cast<std::size_t>(CSNO - 1)] = m.NUMSMV + 1;
  // NUMSMV moves only after a successful copy, so a failure leaves the store's count unchanged.
  m.NUMSMV += places;
}

}  // namespace kel
