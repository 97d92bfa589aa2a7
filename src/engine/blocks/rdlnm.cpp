/*
 * Defines the long-name block, sized by allocate and emptied by reset.
 */
#include "engine/blocks/rdlnm.h"

#include <algorithm>

namespace kel {

RdlnmModule RDLNM;

void RdlnmModule::allocate(i4 mmnrd) {
  // The max keeps at least one entry, so a model with no read statements still gets an array to
  // index.
  MMNRD = std::max(mmnrd, 1);
  RDLNM.clear();
  RDLNM.resize(70, static_cast<std::size_t>(MMNRD));
}

void RdlnmModule::reset() {
  MMNRD = 0;
  RDLNM.clear();
}

}  // namespace kel
