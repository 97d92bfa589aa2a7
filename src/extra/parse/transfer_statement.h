// The TRANSFER statement of an xtransfer extra statement:
//   "header" | UNREAD | UNWRITTEN FROM FILE source TO FILE target ;
//   "header" | UNREAD | UNWRITTEN FROM FILE source TO UPDATED FILE ;
// checked against the logical files and the earlier writes, reads and
// transfers, written as the candidate entry NUMTR + 1 of the transfer table
// (" % r" for UNREAD, " % w" for UNWRITTEN; the target minus the source for
// the updated file) and counted at the ";" of a statement without faults.
#pragma once

#include <span>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

struct QbstrArgs {
  bool& eot;                     // 1 out: the statement ended before it was complete
  i4 mmntr;                      // 2-6 the transfer table
  i4& numtr;
  CharArrayRef trhd;
  std::span<i4> trfln1;
  std::span<i4> trfln2;
  i4 mmnfl;                      // 7-11 the logical-file table
  i4 numfl;
  CharArrayRef fllnam;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  i4 mmnwr;                      // 12-15 the write table
  i4 numwr;
  CharArrayRef wrhd;
  std::span<const i4> wrfln;
  i4 mmnrd;                      // 16-19 the read table
  i4 numrd;
  CharArrayRef rdhd;
  std::span<const i4> rdfln;
  i4& trno;                      // 20 out: the new NUMTR, 0 when the statement was not counted
  const StatementSource& src;    // 21-28
};

void QBSTR(const QbstrArgs& a, Chars err);

}  // namespace kel
