// An element name written in quotes as an argument of a coefficient, checked
// against the set the coefficient declares for that argument. For a set
// whose elements are fixed the element's number is its place in the set;
// for a set whose elements are known only when the program runs, the
// argument ranges over a one-element set "S@..." holding just this element,
// declared a subset of the expected set (an existing one is used again).
#pragma once

#include <span>
#include <string_view>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

struct QbscenArgs {
  std::string_view name;        // the element name, with its length
  i4 exsetn;                    // the expected set
  i4& elno;                     // out: the element's number in its set (0: refused)
  i4& elset;                    // out: the element's set (0: refused)
  i4 unit;                      // messages: the terminal and this unit (INFUN)
  i4 pos;                       // position of the element's token, for the reports
  i4 mmnst;                     // the set table
  CharArrayRef stnm;
  CharArrayRef stelst;
  std::span<i4> elad;
  std::span<i4> szub;
  i4 elun;                      // element scratch file (0: the element store STEL)
  i4 mmstel;
  CharArrayRef stel;
  const StatementSource& src;
  i4& numst;
  CharArrayRef stistm;
  CharArrayRef stlb;
  std::span<i4> stelfn;
  CharArrayRef stelhd;
  CharArrayRef sttp;
  std::span<i4> stiscn;
  std::span<i4> stiecn;
  std::span<i4> stisin;
  std::span<i4> stiein;
  i4 mmnss;                     // the subset table
  i4& numss;
  std::span<i4> ssltsn;
  std::span<i4> ssbgsn;
  std::span<i4> ssenfn;
  CharArrayRef ssenhd;
  i4& nelem;                    // element names in use (QGTPEI word 1)
  i4 mmnig;                     // the statement table
  i4& numig;
  CharArrayRef igtype;
};

// Checks one element argument; a refused element is a semantic error (its
// results 0), a full table or a failed record read or write an error text.
void QBSCEN(const QbscenArgs& a, Chars err);

}  // namespace kel
