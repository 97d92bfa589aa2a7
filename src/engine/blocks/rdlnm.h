// Per read statement, the long name of the array it read from a Header Array
// file; MMNRD entries of 70 characters, kept for the whole run. A write takes
// its default long name from the matching read's entry.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct RdlnmModule {
  i4 MMNRD = 0;
  CharArray RDLNM;  // MMNRD texts of 70 characters
  // MMNRD blank entries (at least 1).
  void allocate(i4 mmnrd);
  void reset();
  CharArrayRef rdlnm() { return RDLNM.ref(); }
};
extern RdlnmModule RDLNM;

}  // namespace kel
