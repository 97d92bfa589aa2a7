// The element names that check-on-read takes from a Header Array file: room
// for MMRDEL names of 12 characters, owned by the read statements and lent to
// the array readers for one read at a time.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kMmrdel = 5000;

struct MmrdelModule {
  i4 MMRDEL = kMmrdel;
  CharArray RDSTEL{12, static_cast<std::size_t>(kMmrdel)};
  void reset();
  CharArrayRef rdstel() { return RDSTEL.ref(); }
};
extern MmrdelModule MMRDEL;

}  // namespace kel
