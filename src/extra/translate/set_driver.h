// The driver of one xset statement: the SET statement parsed, the
// coefficients the new set depends on tested for assigned values, the set's
// table entry completed, the coefficients the statement needs recorded, and
// the set and the subset relations its expression implies written to the
// extra statement file.
#pragma once

#include <span>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

struct QgpestArgs {
  i4 exsun;                   // the extra statement file
  bool& exsact;               // set once a group is written to it
  i4 mmnig;                   // the statement table (the statement's own entry is NUMIG)
  i4& numig;
  CharArrayRef igtype;
  std::span<i4> ncsrig;
  i4 mmnst;                   // the set table
  i4& numst;
  CharArrayRef stnm;
  std::span<i4> elad;
  std::span<i4> szub;
  CharArrayRef stelst;
  CharArrayRef stlb;
  CharArrayRef sttp;
  CharArrayRef stelhd;
  std::span<i4> stelfn;
  std::span<i4> stiscn;
  std::span<i4> stiecn;
  std::span<i4> stisin;
  std::span<i4> stiein;
  CharArrayRef stistm;
  i4 mmel;                    // the element store (the scratch file on ELUN holds the names)
  i4& neluse;
  CharArrayRef stel;
  i4 mmnss;                   // the subset table
  i4& numss;
  std::span<i4> ssltsn;
  std::span<i4> ssbgsn;
  std::span<i4> ssmpst;
  i4 mmnfl;                   // the logical-file table
  i4 numfl;
  CharArrayRef fllnam;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  i4 mmncs;                   // the coefficient table
  i4 numcs;
  CharArrayRef csnm;
  std::span<const i4> cnin;
  CharArrayRef cstp;
  CharArrayRef csas;          //   assigned values: "n" none, "s" only some, "a" all
  std::span<const i4> notpar;
  std::span<const bool> csow;
  i4 mmnvr;                   // the variable table
  i4 numvr;
  CharArrayRef vrnm;
  std::span<i4> csrig;        // the coefficients the statements need
  i4 dcsrig;
  i4& numrig;
  const StatementSource& src;
};

// A statement with faults writes nothing and returns a blank error text; a
// coefficient with only some values assigned returns a "W-" text.
void QGPEST(const QgpestArgs& a, Chars err);

}  // namespace kel
