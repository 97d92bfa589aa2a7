// The FILE statement of an xfile extra statement: an optional qualifier list
// "(" OLD|NEW|FOR_UPDATES, HEADER|TEXT|GAMS, COL_ORDER|ROW_ORDER|SPREADSHEET,
// SEPARATOR = "c" ")", the logical name, optionally the quoted actual file
// name and an information text between "#" signs, then ";". The logical file
// is written as the candidate entry NUMFL + 1 of the logical-file table and
// counted at the ";" of a statement without faults.
#pragma once

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

struct QbsflArgs {
  bool& eoi;                  // 1 out: the statement ended before it was complete
  i4 mmnfl;                   // 2-10 the logical-file table
  i4& numfl;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  CharArrayRef fltoo;
  CharArrayRef flspsp;
  CharArrayRef fllnam;        // its width limits the logical name
  CharArrayRef flanam;        // its width limits the actual name
  CharArrayRef flstat;
  i4& newfl;                  // 11 out: the new NUMFL when the statement is accepted
  Chars info;                 // 12 out: the information text (80 characters)
  const StatementSource& src; // 13-20
};

void QBSFL(const QbsflArgs& a, Chars err);

}  // namespace kel
