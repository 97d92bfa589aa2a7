/*
 * Defines the text-order block, sized by allocate and emptied by reset.
 */
#include "engine/blocks/rdtxor.h"

#include <algorithm>

namespace kel {

RdtxorModule RDTXOR;

void RdtxorModule::allocate(i4 mmnrd) {
  // The max keeps at least one entry, so a model with no read statements still gets an array to
  // index.
  MMNRD = std::max(mmnrd, 1);
  RDTXOR.clear();
  RDTXOR.resize(1, static_cast<std::size_t>(MMNRD));
}

void RdtxorModule::reset() {
  MMNRD = 0;
  RDTXOR.clear();
}

}  // namespace kel
