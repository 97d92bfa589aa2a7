// The encoder of a transfer that an xtransfer statement entered in the
// transfer table: its group in the extra statement file, for the transfer
// executor of the passes.
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

struct QbcdtrArgs {
  i4 exsun;                     // the extra statement file
  i4 trno;                      // the transfer to write
  i4 mmntr;                     // the transfer table
  std::span<const i4> trfln1;
  std::span<const i4> trfln2;
  CharArrayRef trhd;
};

// "    tr", then the header (or " % r", " % w") and the two logical files.
void QBCDTR(const QbcdtrArgs& a, Chars err);

}  // namespace kel
