// The driver of the xwrite and xdisplay statements: the statement parsed
// onto a token list held in memory, its write-table and statement-table
// entries completed, the groups of the one-element sets and subsets its
// parse added written, then its own "3t" group. While any extra statement
// so far has had a fault, the statement is parsed and its faults reported,
// but nothing is completed or written.
#pragma once

#include <span>
#include <string_view>

#include "extra/lexer/statement_source.h"
#include "extra/parse/argument_list.h"
#include "extra/parse/coefficient_table.h"
#include "platform/fixed_text.h"

namespace kel {

struct Qgpe3tArgs {
  std::string_view caller;      // "qg" or "dx"
  std::string_view kind;        // "wr" or "ds"
  i4 exsun;                     // the extra statement file
  const CoefficientTable& cs;
  i4 mmnvr;                     // the variable table
  i4 numvr;
  CharArrayRef vrnm;
  i4 mmnfl;                     // the logical-file table
  i4 numfl;
  CharArrayRef fllnam;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  CharArrayRef fltoo;
  CharArrayRef flspsp;
  std::span<i4> flrls;
  const SetTables& sets;        // the set, subset, element and statement tables
  std::span<i4> ssmpst;         //   with the start of each subset's map
  i4 mmnin;                     // the index-name table of the translation
  i4& nin;
  CharArrayRef innames;
  i4 mmnwr;                     // the write table
  i4& numwr;
  std::span<i4> wrfln;
  CharArrayRef wrhd;
  i4& numds;                    // displays so far
  i4 mmntr;                     // the transfer table
  i4 numtr;
  CharArrayRef trhd;
  std::span<const i4> trfln1;
  std::span<const i4> trfln2;
  bool& exsact;                 // set once a group is written
  const StatementSource& src;
  std::span<i4> ncsrig;         // the coefficients each statement needs
  i4 dcsrig;
  std::span<i4> csrig;
  i4& numrig;
};

void QGPE3T(const Qgpe3tArgs& a, Chars err);

}  // namespace kel
