// The location clause of a statement that reads or writes: FROM (or TO),
// then TERMINAL, or FILE with a logical name, optionally HEADER and a quoted
// header, and for writes optionally LONGNAME and a quoted long name. The
// calling parser reads each token and hands it over with the clause's
// sub-state; the clause takes it or declines it.
//
// Modes: "r" reads (FROM ... HEADER), "w" writes (TO ... HEADER ...
// LONGNAME), "S" writes of all sets (TO ... FILE name, ending there).
#pragma once

#include <string_view>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

struct QbslocArgs {
  Chars mode;              // 1 "r", "w" or "S"; an "S" is noted for this call and becomes "w"
  i4& substate;            // 2 1 before the clause's first token
  std::string_view text;   // 3-5 the token: its text cut to its length, class and position
  std::string_view cls;
  i4 pos;
  bool hafile;             // 6 the file must be a Header Array file
  i4& flno;                // 7 out: the logical file (0 unknown, -1 the terminal)
  Chars header;            // 8 out: 4 characters
  Chars longname;          // 9 out: 70 characters
  bool& complete;          // 10 out: the clause is complete
  bool& stop;              // 11 out: the token cannot stand here; a syntax error is reported
  bool& readnext;          // 12 out: the token was used (false: the caller handles it itself)
  i4 mmnfl;                // 13-17 the logical-file table
  i4 numfl;
  CharArrayRef fllnam;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  const StatementSource& src;  // 18-24
};

void QBSLOC(const QbslocArgs& a, Chars err);

}  // namespace kel
