// The argument list after the name of a coefficient in a READ, WRITE or
// DISPLAY statement: "(" argument { "," argument } ")", where an argument is
// an index of one of the statement's ALL quantifiers or an element name in
// double quotes. Each argument is checked against the quantifiers and the
// set the coefficient declares for it, its tokens are put on the token list,
// and at the end the number of arguments and the use of every ALL index are
// checked. Index offsets (index+integer) are parsed and refused.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "extra/lexer/statement_source.h"
#include "extra/parse/coefficient_table.h"
#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kMaxListArguments = 10;  // arguments recorded
inline constexpr i4 kMaxOffsets = 7;         // offsets kept in QBIEOS

// The index offsets of the last argument list parsed: words 1 to 7 the
// signed offset written in arguments 1 to 7 (0 when none).
struct QbieosBlock {
  std::array<i4, 18> words{};
  void reset() { *this = QbieosBlock(); }
};
extern QbieosBlock QBIEOS;

// The set, subset, element and statement tables a statement reads and, for
// an element of a set known only when the program runs, adds a one-element
// set and its subset relation to.
struct SetTables {
  i4 mmnst;
  i4& numst;
  CharArrayRef stnm;
  CharArrayRef stelst;
  CharArrayRef sttp;
  CharArrayRef stlb;
  CharArrayRef stistm;
  CharArrayRef stelhd;
  std::span<i4> elad;
  std::span<i4> szub;
  std::span<i4> stelfn;
  std::span<i4> stiscn;
  std::span<i4> stiecn;
  std::span<i4> stisin;
  std::span<i4> stiein;
  i4 mmnss;
  i4& numss;
  std::span<i4> ssltsn;
  std::span<i4> ssbgsn;
  std::span<i4> ssenfn;
  CharArrayRef ssenhd;
  i4 elun;          // element scratch file (0: the element store stel)
  i4 mmstel;
  CharArrayRef stel;
  i4& nelem;        // element names in use (QGTPEI word 1)
  i4 mmnig;         // the statement table
  i4& numig;
  CharArrayRef igtype;
};

// The statement's quantifier indices: the identifier (place in the
// index-name table of the translation), set and name of entries 1 to tpinsk.
struct IndexTable {
  i4 mminsk;
  i4& tpinsk;
  std::span<i4> ids;
  std::span<i4> sets;
  CharArrayRef names;
};

// What the list held.
struct ArgumentList {
  i4 n = 0;                                       // arguments read (0: no list)
  std::array<char, kMaxListArguments> kind{};     // 'i' index, 'e' element
  std::array<i4, kMaxListArguments> number{};     // index identifier, or element number
  std::array<i4, kMaxListArguments> elset{};      // an element's set (0: refused or an index)
  std::array<i4, kMaxListArguments> pos{};        // where the argument stands in the statement
  Text<1> how;                                    // "a" the whole coefficient, else "s"
  bool eot = false;                               // the statement ended inside the list
  bool stop = false;                              // the list was abandoned on a syntax fault
};

struct QbsgaArgs {
  std::string_view kind;      // statement kind: "rd", "wr" or "ds"
  i4 cvno;                    // the coefficient; below 1 when its name was refused
  std::string_view which;     // "c" coefficient, "v" variable (whose arguments are never declared here)
  ArgumentList& out;
  bool linemode;
  const CoefficientTable& cs;
  const SetTables& sets;
  CharArrayRef innames;       // the index-name table of the translation, by identifier
  const IndexTable& indices;
  i4 mmrec;                   // the token list and its records in use
  CharArrayRef list;
  i4& nrec;
  const StatementSource& src;
};

// Parses the list, if one follows (a token other than "(" is left unread).
// Faults are reported, never returned; err begins "E" only after an
// internal fault or a failure of a routine called.
void QBSGA(const QbsgaArgs& a, Chars err);

}  // namespace kel
