// The check that a version slot of a logical data file has a name before the
// file is opened under it.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

// AFN is MMNFL x 9, first index fastest. 1 <= ifile <= MMNFL ("E-ARG1
// problem"), 1 <= slot <= 9 ("E-ARG2 problem") and AFN(ifile, slot) not blank
// ("E-AFN problem"); each failure is an internal error.
void QGCFN(i4 mmnfl, CharArrayRef afn, i4 ifile, i4 slot, Chars err);

}  // namespace kel
