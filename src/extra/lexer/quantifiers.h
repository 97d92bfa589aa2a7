// Quantifiers (ALL, index, set) at the head of a READ, WRITE or DISPLAY
// statement: whether one follows, and parsing one, with its index entered in
// the statement's index table and its tokens put on the token list.
#pragma once

#include <span>
#include <string_view>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

// Reads up to ntok (1 to 3) tokens and tells whether they begin a quantifier:
// "(", the word ALL, ",". The tokens are consumed: callers save and restore
// the read position around it.
void QBSIQ(i4 ntok, bool& lexfault, bool& follows, const StatementSource& src, Chars err);

struct QbsgqArgs {
  std::string_view kind;   // 1 statement kind: "wr", "ds" (and the translator's kinds)
  bool& eot;               // 2 the statement ended inside the quantifier
  bool& fault;             // 3 the quantifier has a fault
  bool quiet;              // 4 faults are only returned, neither reported nor counted
  Chars index;             // 5-7 the index name (80 characters), its length and identifier
  i4& index_len;
  i4& index_id;
  Chars set;               // 8-10 the set name (80 characters), its length and number
  i4& set_len;
  i4& setno;
  bool& condition;         // 11 the quantifier ended with ":"
  bool linemode;           // 12
  i4 mmnst;                // 13-15 the set table
  i4 numst;
  CharArrayRef stnm;
  i4 mmrec;                // 16-18 the token list and its records in use
  i4& nrec;
  CharArrayRef list;
  i4 mmnin;                // 19-21 the index-name table of the translation
  i4& nin;
  CharArrayRef innames;
  i4 mminsk;               // 22-26 the statement's index table
  i4& tpinsk;
  std::span<i4> ids;
  std::span<i4> sets;
  CharArrayRef names;
  const StatementSource& src;  // 27-34
};

// Parses one quantifier; a fault is reported (unless quiet) and returned
// through fault, the error text staying blank.
void QBSGQ(const QbsgqArgs& a, Chars err);

}  // namespace kel
