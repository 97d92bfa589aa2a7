#include "engine/work_arrays.h"

#include <cerrno>
#include <stdexcept>

#include "platform/memory.h"
#include "platform/status.h"
#include "services/error_trace.h"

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

namespace {

// Allocates v with size entries (none when size <= 0) and records the size.
// An array that is still allocated cannot be allocated again.
// Each entry is width elements of v, blank-filled for texts.
template <class V>
void allocate(std::string_view name, V& v, i4& dsize, bool& allocated, i4 size, Chars err, std::size_t width = 1,
              typename V::value_type fill = {}) {
  dsize = size;
  i4 st = allocated ? rt::kNoMemory : 0;
  if (st == 0) st = rt::try_resize(v, static_cast<std::size_t>(size > 0 ? size : 0) * width, fill);
  if (st == 0) {
    allocated = true;
    return;
  }
  KLAERR(st, err);
  PERETM(name, err);
}

// Frees an allocated work array; one that is not allocated cannot be freed.
template <class V>
void deallocate(std::string_view name, V& v, bool& allocated, Chars err) {
  if (!allocated) {
    KLDERR(EINVAL, err);
    PERETM(name, err);
    return;
  }
  rt::release(v);
  allocated = false;
}

}  // namespace

void KLARW(i4 size, Chars err) { allocate("KLARW", KLRWK.RWORK, KLRWK.DRWORK, KLRWK.allocated, size, err); }
void KLAIW(i4 size, Chars err) { allocate("KLAIW", KLIWK.IWORK, KLIWK.DIWORK, KLIWK.allocated, size, err); }
void KLDRW(Chars err) { deallocate("KLDRW", KLRWK.RWORK, KLRWK.allocated, err); }
void KLDIW(Chars err) { deallocate("KLDIW", KLIWK.IWORK, KLIWK.allocated, err); }

void KLACW(i4 size, Chars err) {
  allocate("KLACW", KLCWK.CWORK, KLCWK.DCWORK, KLCWK.allocated, size, err, kCworkLength, ' ');
}
void KLDCW(Chars err) { deallocate("KLDCW", KLCWK.CWORK, KLCWK.allocated, err); }

}  // namespace kel
