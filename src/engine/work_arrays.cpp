/*
 * Each allocate routine goes through allocate_arrays with its module's flag, so a second
 * allocation without a free fails. KLDRW and KLDIW give RWORK and IWORK memory back, while KLDCW
 * only empties CWORK, keeping its capacity. reset() releases an array and clears its flag whatever
 * its state.
 */
#include "engine/work_arrays.h"

#include "platform/memory.h"
#include "engine/tables/module_allocation.h"

namespace kel {

KlrwkModule KLRWK;
KliwkModule KLIWK;
KlcwkModule KLCWK;

void KlrwkModule::reset() {
  DRWORK = 0;
  rt::release(RWORK);
  allocated = false;
}
void KliwkModule::reset() {
  DIWORK = 0;
  rt::release(IWORK);
  allocated = false;
}
void KlcwkModule::reset() {
  DCWORK = 0;
  rt::release(CWORK);
  allocated = false;
}


// A work array still allocated cannot be allocated again.
void KLARW(i4 size, Chars err) {
  // The D size is recorded before the allocation, so it holds size even when the request is
  // refused.
  KLRWK.DRWORK = size;
  allocate_arrays("KLARW", KLRWK.allocated, err, LargeArrayRequest<float>{KLRWK.RWORK, entries(size)});
}
void KLAIW(i4 size, Chars err) {
  KLIWK.DIWORK = size;
  allocate_arrays("KLAIW", KLIWK.allocated, err, LargeArrayRequest<i4>{KLIWK.IWORK, entries(size)});
}
void KLACW(i4 size, Chars err) {
  KLCWK.DCWORK = size;
  // Blank-filled, size × 1024 characters; size 3 gives 3072.
  allocate_arrays("KLACW", KLCWK.allocated, err, ArrayRequest<char>{KLCWK.CWORK, entries(size, kCworkLength), ' '});
}

void KLDRW(Chars err) { free_arrays("KLDRW", KLRWK.allocated, err, KLRWK.RWORK); }
void KLDIW(Chars err) { free_arrays("KLDIW", KLIWK.allocated, err, KLIWK.IWORK); }
void KLDCW(Chars err) { free_arrays_keeping_memory("KLDCW", KLCWK.allocated, err, KLCWK.CWORK); }

}  // namespace kel
