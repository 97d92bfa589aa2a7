/*
 * Allocates and frees the statement engine's global arrays held in the DX and other modules. Each
 * member checks its action letter, records the new size in its module and hands the arrays to
 * allocate_arrays or free_arrays, which track an allocated flag per module. Action "d" frees first
 * so that the new allocation starts afresh; "?" keeps memory that is already big enough. ALLSMV
 * instead grows STMVAL while keeping the entries in use.
 */
#include "engine/tables/allocation.h"

#include <algorithm>
#include <cmath>

#include "engine/blocks/dxcomp.h"
#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/dxinc6.h"
#include "engine/blocks/dxinc7.h"
#include "engine/blocks/dxinc8.h"
#include "engine/blocks/qgsmvl.h"
#include "engine/tables/module_allocation.h"
#include "run/blocks/qgincf.h"
#include "services/command_file.h"

namespace kel {

namespace {

// The action compared as a whole, trailing blanks not counting.
bool is(std::string_view action, std::string_view letter) { return text_eq(action, letter); }

// Whether the action is one of the member's letters; otherwise the internal
// error "E-Unexpected ACTION".
bool known_action(std::string_view name, std::string_view action, std::string_view letters, Chars err) {
  // Each letter in letters is tried as a one-character action; e.g. "pd" accepts "p" or "d",
  // trailing blanks allowed.
  for (char c : letters)
    if (is(action, std::string_view(&c, 1))) return true;
  // The error is set, reported by KLPGER and traced under name; the caller must then stop.
  err = "E-Unexpected ACTION";
  KLPGER(0, err);
  PERETM(name, err);
  return false;
}

// "d" frees before allocating anew; "?" returns when the array already holds
// size entries and otherwise frees what is allocated. False: stop here.
template <class V>
bool prepare(std::string_view name, std::string_view action, i4 size, i4 current, bool& allocated, Chars err,
             V& v) {
  // With "?": an array already allocated and big enough is kept; an unallocated one goes straight
  // to allocation; an allocated but smaller one falls through and is freed.
  if (is(action, "?")) {
    if (allocated && current >= size) return false;
    if (!allocated) return true;
  }
  if (is(action, "p")) return true;
  // "d", and a "?" too small, free first; a failed free stops the caller.
  return free_arrays(name, allocated, err, v);
}

}  // namespace

void ALLEL(std::string_view action, i4 mmel, Chars err) {
  if (!known_action("ALLEL", action, "pd", err)) return;
  if (is(action, "d") && !free_arrays("ALLEL", DXINC3.allocated, err, DXINC3.STEL)) return;
  // The size is stored before allocating, and is at least 1, so mmel 0 still gives room for one
  // name.
  DXINC3.MMEL = std::max(mmel, 1);
  allocate_arrays("ALLEL", DXINC3.allocated, err,
                  ArrayRequest<char>{DXINC3.STEL, entries(DXINC3.MMEL, kElementNameLength), ' '});
}

void ALLRCM(std::string_view action, i4 drcmem, Chars err) {
  auto& m = DXINC4;
  if (!known_action("ALLRCM", action, "p?d", err)) return;
  // When prepare stops, DRCMEM keeps its old value, because the array is either kept or could not
  // be freed.
  if (!prepare("ALLRCM", action, drcmem, m.DRCMEM, m.rallocated, err, m.RCMEM)) return;
  m.DRCMEM = drcmem;
  const float fill = QGINCF.fill ? QGINCF.value : 0.0f;
  allocate_arrays("ALLRCM", m.rallocated, err, LargeArrayRequest<float>{m.RCMEM, entries(drcmem), fill});
}

void ALLICM(std::string_view action, i4 dicmem, Chars err) {
  auto& m = DXINC4;
  if (!known_action("ALLICM", action, "p?d", err)) return;
  if (!prepare("ALLICM", action, dicmem, m.DICMEM, m.iallocated, err, m.ICMEM)) return;
  m.DICMEM = dicmem;
  // The fill value truncated towards zero; a value beyond the integers fills 0.
  i4 fill = 0;
  // Only a finite value with magnitude below 2^31 is truncated; e.g. 3.9 gives 3, -3.9 gives -3,
  // while 3e9 or infinity give 0.
  if (QGINCF.fill && std::isfinite(QGINCF.value) && std::fabs(QGINCF.value) < 2147483648.0f)
    fill = static_cast<i4>(QGINCF.value);
  allocate_arrays("ALLICM", m.iallocated, err, LargeArrayRequest<i4>{m.ICMEM, entries(dicmem), fill});
}

void ALLSSM(std::string_view action, i4 dssmp, Chars err) {
  if (!known_action("ALLSSM", action, "pd", err)) return;
  if (is(action, "d") && !free_arrays("ALLSSM", DXINC6.allocated, err, DXINC6.SSMP)) return;
  DXINC6.DSSMP = dssmp;
  allocate_arrays("ALLSSM", DXINC6.allocated, err, ArrayRequest<i4>{DXINC6.SSMP, entries(dssmp)});
}

void ALLUCM(std::string_view action, i4 ducmem, Chars err) {
  auto& m = DXINC7;
  if (!known_action("ALLUCM", action, "p?d", err)) return;
  if (!prepare("ALLUCM", action, ducmem, m.DUCMEM, m.allocated, err, m.UCMEM)) return;
  m.DUCMEM = ducmem;
  allocate_arrays("ALLUCM", m.allocated, err, ArrayRequest<float>{m.UCMEM, entries(ducmem)});
}

void ALLCOW(std::string_view action, i4 drcow, Chars err) {
  if (!known_action("ALLCOW", action, "pd", err)) return;
  if (is(action, "d") && !free_arrays("ALLCOW", DXINC8.allocated, err, DXINC8.RCOW)) return;
  DXINC8.DRCOW = drcow;
  allocate_arrays("ALLCOW", DXINC8.allocated, err, ArrayRequest<float>{DXINC8.RCOW, entries(drcow)});
}

void QGALCP(std::string_view action, i4 mmncmp, Chars err) {
  auto& m = DXCOMP;
  if (!known_action("QGALCP", action, "pd", err)) return;
  if (is(action, "d") && !free_arrays("QGALCP", m.allocated, err, m.CPINT, m.CPREAL, m.CPCHAR)) return;
  m.MMNCMP = mmncmp;
  allocate_arrays("QGALCP", m.allocated, err, ArrayRequest<i4>{m.CPINT, entries(mmncmp, 11)},
                  ArrayRequest<float>{m.CPREAL, entries(mmncmp, 2)},
                  ArrayRequest<char>{m.CPCHAR, entries(mmncmp, kCpcharLength), ' '});
}

void ALLSMV(std::string_view action, i4 mmnsmv, Chars err) {
  auto& m = QGSMVL;
  if (is(action, "p")) {
    m.MMNSMV = mmnsmv;
    allocate_arrays("ALLSMV", m.allocated, err, ArrayRequest<i4>{m.STMVAL, entries(mmnsmv)});
    return;
  }
  // "d" only grows the array; an equal or smaller size, or any other letter, does nothing and sets
  // no error.
  if (!is(action, "d") || mmnsmv <= m.MMNSMV) return;
  // Grow, keeping the entries in use through a copy of them.
  std::vector<i4> stmval2;
  bool copy_allocated = false;
  // The entries in use are the first NUMSMV, capped at the current size.
  const std::size_t inuse = std::min(entries(m.NUMSMV), m.STMVAL.size());
  if (!allocate_arrays("ALLSMV", copy_allocated, err, ArrayRequest<i4>{stmval2, inuse})) return;
  // Copy out, free, allocate at the larger size, then copy back: the entries in use survive, and
  // the rest are as allocate_arrays leaves them.
  std::copy_n(m.STMVAL.begin(), inuse, stmval2.begin());
  if (!free_arrays("ALLSMV", m.allocated, err, m.STMVAL)) return;
  m.MMNSMV = mmnsmv;
  if (!allocate_arrays("ALLSMV", m.allocated, err, ArrayRequest<i4>{m.STMVAL, entries(mmnsmv)})) return;
  std::copy_n(stmval2.begin(), inuse, m.STMVAL.begin());
  free_arrays("ALLSMV", copy_allocated, err, stmval2);
}

void KLALCM(std::string_view action, i4 mmcm, i4 mmcmch, Chars err) {
  auto& m = KLCM;
  if (!known_action("KLALCM", action, "pd", err)) return;
  if (is(action, "d") && !free_arrays("KLALCM", m.allocated, err, m.CMST, m.CMEN, m.CMCH)) return;
  // Both sizes are stored before the three arrays are allocated together.
  m.MMCM = mmcm;
  m.MMCMCH = mmcmch;
  allocate_arrays("KLALCM", m.allocated, err, ArrayRequest<i4>{m.CMST, entries(mmcm)},
                  ArrayRequest<i4>{m.CMEN, entries(mmcm)}, ArrayRequest<char>{m.CMCH, entries(mmcmch), ' '});
}

}  // namespace kel
