/*
 * Defines the read-element block; reset restores capacity kMmrdel and rebuilds RDSTEL at that many
 * 12-character entries.
 */
#include "engine/blocks/mmrdel.h"

namespace kel {

MmrdelModule MMRDEL;

void MmrdelModule::reset() {
  MMRDEL = kMmrdel;
  RDSTEL.clear();
  RDSTEL.resize(12, static_cast<std::size_t>(kMmrdel));
}

}  // namespace kel
