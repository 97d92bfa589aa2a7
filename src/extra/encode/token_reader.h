// The WRITE and DISPLAY encoder's reader of a statement's token list: one
// statement-level token at a time, with what belongs to it: a coefficient
// token "rv" with its whole argument list (each element tested against its
// set), a quantifier "op" "ALL" with its index and set.
#pragma once

#include <array>
#include <span>

#include "extra/parse/argument_list.h"
#include "extra/parse/coefficient_table.h"
#include "platform/fixed_text.h"

namespace kel {

// The set table as the encoder reads it.
struct SetColumns {
  i4 mmnst;
  i4 numst;
  CharArrayRef stnm;
  CharArrayRef sttp;
  CharArrayRef stelst;
  std::span<const i4> szub;

  // Whether s is a set of the table that every column holds.
  bool known(i4 s) const {
    const std::size_t n = std::min({stnm.count(), sttp.count(), stelst.count(), szub.size()});
    return s >= 1 && s <= std::min(numst, mmnst) && static_cast<std::size_t>(s) <= n;
  }
  std::string_view name(i4 s) const { return stnm.get(static_cast<std::size_t>(s)); }
  char type(i4 s) const { return sttp.get(static_cast<std::size_t>(s))[0]; }
  char status(i4 s) const { return stelst.get(static_cast<std::size_t>(s))[0]; }
  i4 size(i4 s) const { return szub[static_cast<std::size_t>(s - 1)]; }
};

// One item of the statement.
struct EncoderItem {
  i4 next = 0;          // the record after the item
  Text<2> type;
  i4 value = 0;
  Text<6> opname;       // for "op"
  Text<80> chars;       // for "hd" and "lg"
  i4 clen = 0;          // the length of chars as stored
  i4 qindex = 0;        // for "op" "ALL": the index it declares and its set
  i4 qset = 0;
  i4 nargs = 0;         // for "rv": the arguments
  std::array<char, kMaxListArguments> kinds{};  // 'i' index, 'e' element
  std::array<i4, kMaxListArguments> values{};   // index number, or element number
  std::array<i4, kMaxListArguments> sets{};     // the set of an element, 0 for an index
};

// The token list of the statement: records pos to last.
struct TokenSpan {
  i4 unit;      // 0: held in memory
  i4 mmrec;
  CharArrayRef list;
  i4 last;
};

// Reads the item at pos.
void QBNXT2(const TokenSpan& t, i4 pos, EncoderItem& item, const CoefficientTable& cs, const SetColumns& st,
            Chars err);

}  // namespace kel
