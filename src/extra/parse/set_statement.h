// The SET statement of an xset extra statement:
//   [(INTERTEMPORAL | NON_INTERTEMPORAL)] name [#information#] then one of
//     SIZE n ;                         SIZE coef ;   MAXIMUM SIZE coef ;
//     (element, stem1 - stem9, ...) ;  [SIZE n | MAXIMUM SIZE n] (p[start] - p[end]) ;
//     [SIZE n | MAXIMUM SIZE n] READ ELEMENTS FROM FILE name [HEADER "hd"] ;
//     MAXIMUM SIZE n SIZE coef ;
//     = set2 ;   = set2 - set3 ;   = set2 UNION|+|INTERSECT|x set3 ;
// checked against the model's tables, written as the candidate entry
// NUMST + 1 of the set table (its listed or computed element names as the
// records after those in use of the element scratch file on ELUN) and
// committed at the ";" of a statement without faults. A set expression also
// enters the subset relations it implies.
//
// In this program the translator's table of size kinds by set and its mode
// argument are constants (one value, mode 0): the size kind is one value.
#pragma once

#include <span>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

// Expression codes of a constructed set, in both STISCN and STIECN.
inline constexpr i4 kDifferenceCode = -100;
inline constexpr i4 kUnionCode = -110;
inline constexpr i4 kDisjointUnionCode = -112;
inline constexpr i4 kIntersectionCode = -120;
inline constexpr i4 kEqualityCode = -130;
inline constexpr i4 kProductCode = -140;

struct QbsstArgs {
  bool& eot;                  // 1 out: the statement text ended before the statement was complete
  i4 mmnst;                   // 2-3 the set table
  i4& numst;
  CharArrayRef stnm;          // 4-9
  std::span<i4> elad;
  std::span<i4> szub;
  CharArrayRef stelst;
  CharArrayRef stlb;
  CharArrayRef sttp;
  i4 mmel;                    // 10-13 the element store (the scratch file on ELUN holds the names)
  std::string_view mmel_name;
  i4& neluse;                 //   element names in use (QGTPEI word 1)
  CharArrayRef stel;
  i4 mmnfl;                   // 14-18 the logical-file table, for the location clause
  i4 numfl;
  CharArrayRef fllnam;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  i4 mmncs;                   // 19-25 the coefficient table
  i4 numcs;
  CharArrayRef csnm;
  std::span<const i4> cnin;   //   number of arguments
  CharArrayRef cstp;          //   "r" or "i"
  std::span<const i4> notpar; //   non-zero: not a parameter
  std::span<const bool> csow; //   not held in memory
  i4 mmnvr;                   // 26-28 the variable table
  i4 numvr;
  CharArrayRef vrnm;
  i4 mmnss;                   // 29-32 the subset table
  i4& numss;
  std::span<i4> ssltsn;
  std::span<i4> ssbgsn;
  i4& newset;                 // 33-45 the new set's values (out)
  Chars szst;                 //   set size kind (1 character)
  i4& elfn;                   //   logical file of READ ELEMENTS FROM
  Chars elhd;                 //   its header (4 characters)
  i4& szcn;                   //   size coefficient
  i4& iscn;                   //   start coefficient, or the expression code
  i4& iecn;                   //   end coefficient, or the expression code
  i4& isin;                   //   start integer, or the first operand set
  i4& iein;                   //   end integer, or the second operand set
  Chars stem;                 //   intertemporal stem (6 characters)
  Chars construction;         //   the expression's operator letter (1 character)
  i4 mmnig;                   // 46-48 the statement table
  i4& numig;
  CharArrayRef igtype;
  i4& lastss;                 // 49-52 the implied subsets: the last one entered,
  Chars ssheader;             //   a header (blank),
  i4& ssfile;                 //   an element-number file (0)
  Chars sskind;               //   and the kind letter ("C" or "e")
  i4& condition;              // 53 out: 1 when the set was defined by a condition
  const StatementSource& src; // 54-61
};

// User faults are reported and clear STMTOK; the error text begins "E" only
// after an internal or input/output failure.
void QBSST(const QbsstArgs& a, Chars err);

}  // namespace kel
