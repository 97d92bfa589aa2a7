/*
 * QGINCP enlarges one of four stores (STEL, RCMEM, ICMEM, SSMP) when need exceeds its current
 * size, keeping the entries it already holds. The name dname picks the store's size variable in
 * DXINC3, DXINC4 or DXINC6, and curval must equal that variable. The new size is computed, then
 * grow copies the old entries to a temporary vector. The store's own allocation routine is called
 * with "d" at the new size, and the entries are copied back.
 */
#include "engine/tables/growth.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/dxinc6.h"
#include "engine/tables/allocation.h"
#include "engine/tables/module_allocation.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// The internal error of QGINCP: the notice, then the trace with the message.
void internal_error(Chars err) {
  KLPGER(0, err);
  PERETM("QGINCP", err);
}

// Grows one store: copies its first `old` entries (width elements each) out,
// reallocates it through its allocation routine with "d" and copies them back.
template <class T, class A>
void grow(std::vector<T, A>& store, i4 old, i4 next, std::size_t width,
          void (*reallocate)(std::string_view, i4, Chars), Chars err) {
  std::vector<T, A> copy;
  bool copy_allocated = false;
  // The temporary holds old × width elements; a refused request has already been reported, so grow
  // returns without touching the store.
  if (!allocate_arrays("QGINCP", copy_allocated, err, ArrayRequest<T, A>{copy, entries(old, width)})) return;
  std::copy_n(store.begin(), std::min(copy.size(), store.size()), copy.begin());
  // With "d" the allocation routine frees the store and allocates it again at next entries, so the
  // old contents survive only in the copy.
  reallocate("d", next, err);
  if (err.is_error()) {
    PERET("QGINCP");
    return;
  }
  // The store is now the larger one, so exactly the copy's elements return to the front; later
  // entries keep the allocation's fill.
  std::copy_n(copy.begin(), std::min(copy.size(), store.size()), store.begin());
  free_arrays("QGINCP", copy_allocated, err, copy);
}

}  // namespace

void QGINCP(i4 need, i4& curval, std::string_view dname, Chars err) {
  // When no growth is needed, curval and err are left as they are.
  if (need <= curval) return;
  i4* size = nullptr;
  if (text_eq(dname, "MMEL")) size = &DXINC3.MMEL;
  else if (text_eq(dname, "DRCMEM")) size = &DXINC4.DRCMEM;
  else if (text_eq(dname, "DICMEM")) size = &DXINC4.DICMEM;
  else if (text_eq(dname, "DSSMP")) size = &DXINC6.DSSMP;
  if (size == nullptr) {
    err = "E-Unexpected DNAME '" + std::string(dname) + "'";
    internal_error(err);
    return;
  }
  // curval must agree with the store's own size variable; a mismatch is reported as an internal
  // error.
  if (curval != *size) {
    err = "E-curval/" + std::string(trimmed(dname)) + " problem";
    internal_error(err);
    return;
  }
  const i4 old = curval;
  // Computed in 64 bits so 3 × old cannot overflow. For old 10 and need 12 this gives 15; for need
  // 20 it gives 20.
  const std::int64_t wanted = std::max<std::int64_t>(std::int64_t{3} * old / 2, need);
  // For example, old 2000000000 gives 3000000000, which is capped at 2147483647.
  const i4 next = static_cast<i4>(std::min<std::int64_t>(wanted, std::numeric_limits<i4>::max()));
  if (size == &DXINC3.MMEL) grow(DXINC3.STEL, old, next, kElementNameLength, ALLEL, err);
  else if (size == &DXINC4.DRCMEM) grow(DXINC4.RCMEM, old, next, 1, ALLRCM, err);
  else if (size == &DXINC4.DICMEM) grow(DXINC4.ICMEM, old, next, 1, ALLICM, err);
  else grow(DXINC6.SSMP, old, next, 1, ALLSSM, err);
  // On a failed growth curval keeps the old size.
  if (err.is_error()) return;
  curval = next;
}

}  // namespace kel
