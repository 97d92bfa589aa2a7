// Encoders of the sets and subset relations that the extra statements enter
// in the model's tables: each writes one record group to the extra statement
// file, in the layout of the Auxiliary Statement file, for the set and subset
// executors of the passes. No program text is written: the translator's
// code-line output and the arguments only it reads are not taken.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

struct QbcdstArgs {
  i4 exsun;                   // 1 the extra statement file
  i4 setno;                   // 2 the set to write
  i4 mmnst;                   // 3-8 the set table
  CharArrayRef stnm;
  std::span<const i4> szub;
  CharArrayRef stelst;
  CharArrayRef sttp;
  std::string_view szst;      // 9-17 the set's values from the SET parser: size kind,
  i4 elfn;                    //   file and header of READ ELEMENTS FROM,
  std::string_view elhd;
  i4 szcn;                    //   size coefficient,
  i4 iscn;                    //   start and end coefficients (or the expression code),
  i4 iecn;
  i4 isin;                    //   start and end integers (or the operand sets),
  i4 iein;
  std::string_view stem;      //   intertemporal stem
};

// "    st", then the set record with the construction that the two codes give.
void QBCDST(const QbcdstArgs& a, Chars err);

struct QbcdssArgs {
  i4 exsun;                   // 1 the extra statement file
  i4 ssno;                    // 2 the subset relation to write
  i4 mmnss;                   // 3-5 the subset table
  std::span<const i4> ssltsn;
  std::span<const i4> ssbgsn;
  std::string_view kind;      // 6 "C" a difference's, "e" by elements, "n" by numbers
  i4 flno;                    // 7-8 file and header of the element numbers (kind "n")
  std::string_view header;
  i4 iscn;                    // 9-12 STISCN, STIECN, STISIN, STIEIN of the smaller set
  i4 iecn;
  i4 isin;
  i4 iein;
  i4 mmnst;                   // 13-16 the set table
  CharArrayRef stnm;
  CharArrayRef sttp;
  CharArrayRef stelst;
  bool selection = true;      // 17 write the selection record
};

// "    ss", the selection record and the body of the relation's form: the
// chain of a difference ("C"), or the body of two non-intertemporal or two
// intertemporal sets.
void QBCDSS(const QbcdssArgs& a, Chars err);

}  // namespace kel
