// The SUBSET statement of an xsubset extra statement:
//   [(BY_ELEMENTS | BY_NUMBERS)] small IS SUBSET OF big
//       [READ ELEMENT NUMBERS FROM FILE name [HEADER "hd"]] ;
// checked against what the set table knows of both sets and against the
// subset relations declared before, written as the candidate entry
// NUMSS + 1 of the subset table and counted at the ";" of a statement
// without faults.
#pragma once

#include <span>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

struct QbsssArgs {
  bool& eoi;                  // 1 out: the statement ended before it was complete
  i4 mmnfl;                   // 2-6 the logical-file table, for the location clause
  i4 numfl;
  CharArrayRef fllnam;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  i4 mmnss;                   // 7-10 the subset table
  i4& numss;
  std::span<i4> ssltsn;
  std::span<i4> ssbgsn;
  i4 mmnst;                   // 11-22 the set table
  i4 numst;
  CharArrayRef stnm;
  CharArrayRef sttp;
  std::span<const i4> elad;
  CharArrayRef stelst;
  std::span<const i4> szub;
  CharArrayRef stistm;
  std::span<const i4> stiscn;
  std::span<const i4> stiecn;
  std::span<const i4> stisin;
  std::span<const i4> stiein;
  i4& newss;                  // 23 out: the new NUMSS when the statement is accepted
  Chars kind;                 // 24 out: "e" by elements, "n" by numbers
  i4& flno;                   // 25 out: the file of the element numbers, else 0
  Chars header;               // 26 out: their header, else blank
  i4 mmstel;                  // 27-28 the element names when no scratch file is open
  CharArrayRef stel;
  const StatementSource& src; // 29-36
};

void QBSSS(const QbsssArgs& a, Chars err);

}  // namespace kel
