// Per read statement, the first letter of the text order ("r", "c", "s") in
// which its text data file was found; MMNRD entries, kept for the whole run.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct RdtxorModule {
  i4 MMNRD = 0;
  CharArray RDTXOR;  // MMNRD texts of 1 character
  // MMNRD blank entries (at least 1).
  void allocate(i4 mmnrd);
  void reset();
  CharArrayRef rdtxor() { return RDTXOR.ref(); }
};
extern RdtxorModule RDTXOR;

}  // namespace kel
