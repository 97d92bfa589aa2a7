// The WRITE and DISPLAY statements of xwrite and xdisplay:
//   WRITE [(SET|ALLSETS|BY_ELEMENTS)] {quantifier} object destination [#information#] ;
//   DISPLAY {quantifier} object [#information#] ;
// where the object is a coefficient with its optional argument list, or
// after (SET) a set's name, or nothing after (ALLSETS), and the destination
// is TO TERMINAL or TO FILE name [HEADER "hd" [LONGNAME "text"]]. Every name
// is checked against the model's tables and the earlier statements, every
// fault reported at its place; while no extra statement has had a fault the
// statement is put on the token list for the encoder.
#pragma once

#include <span>
#include <string_view>

#include "extra/lexer/statement_source.h"
#include "extra/parse/argument_list.h"
#include "extra/parse/coefficient_table.h"
#include "platform/fixed_text.h"

namespace kel {

// What the parse gives the driver.
struct WriteDisplayResults {
  i4 wrobj = 0;                 // the written coefficient, or minus a set; 0 for ALLSETS
  Text<1> wrhow = "?";          // "a" the whole object, "s" only some of it, "?" not decided
  i4 wrfile = 0;                // the logical file; -1 the terminal; 0 an unknown name
  Text<4> wrhead;               // the header; "xXaS" for ALLSETS
  Text<80> wrinfo;              // the first information text
  Text<70> lname;               // the long name
  i4 dsobj = 0;                 // the displayed coefficient
  Text<1> dshow = "?";
  Text<80> dsinfo;
  i4 stno = 0;                  // the statement's number: the new NUMWR or NUMDS
  i4 first = 0;                 // the statement's first and last records on the token list
  i4 last = 0;
};

struct QbsrwdArgs {
  std::string_view kind;        // "wr" or "ds"
  bool& eot;                    // out: the statement text ended before the statement was complete
  i4 mmnwr;                     // the write table
  i4& numwr;                    //   raised at the ";" of a WRITE
  std::span<const i4> wrfln;
  CharArrayRef wrhd;
  i4 mmntr;                     // the transfer table, for the clash check
  i4 numtr;
  std::span<const i4> trfln1;
  std::span<const i4> trfln2;
  CharArrayRef trhd;
  const CoefficientTable& cs;
  i4 mmnvr;                     // the variable table
  i4 numvr;
  CharArrayRef vrnm;
  const SetTables& sets;
  i4 mmnfl;                     // the logical-file table
  i4 numfl;
  CharArrayRef fllnam;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  i4 mmnin;                     // the index-name table of the translation
  i4& nin;
  CharArrayRef innames;
  i4 mmrec;                     // the token list and its records in use
  CharArrayRef list;
  i4& nrec;
  i4& numds;                    // displays so far, raised at the ";" of a DISPLAY
  WriteDisplayResults& res;
  const StatementSource& src;
};

// Parses one statement from the read position on. Faults are reported, not
// returned: err stays as given, or holds the warning of a coefficient with
// only some values, and begins "E" only after an internal fault or a failed
// call.
void QBSRWD(const QbsrwdArgs& a, Chars err);

}  // namespace kel
