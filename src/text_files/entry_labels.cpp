/*
 * Builds the bracketed label of an entry or slice into the caller's buffer one dimension at a
 * time, with LSECH marking the last character written; KLSESZ only passes the comma separator
 * through. Each table index is range-checked before use, and every failure is an internal error
 * traced under the routine's name.
 */
#include "text_files/entry_labels.h"

#include <array>

#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// Internal error of a label asked for outside the caller's tables.
void refuse(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM("KLSES2", err);
}

}  // namespace

void KLSES2(i4 ndim, std::string_view sep, i4 iset1, i4 iset2, i4 iset3, i4 iset4, i4 iset5, i4 iset6, i4 iset7,
            i4 ipos1, i4 ipos2, i4 ipos3, i4 ipos4, i4 ipos5, i4 ipos6, i4 ipos7, i4 nsets, CharArrayRef setnam,
            CharArrayRef setcod, std::span<const i4> setpos, i4 nnames, CharArrayRef elnams, Chars sech, i4& lsech,
            Chars err) {
  const std::array<i4, 7> iset{iset1, iset2, iset3, iset4, iset5, iset6, iset7};
  const std::array<i4, 7> ipos{ipos1, ipos2, ipos3, ipos4, ipos5, ipos6, ipos7};
  const i4 room = static_cast<i4>(sech.size());
  // The label starts as "(" with length 1; with NDIM 0 that is the whole result.
  sech = "(";
  lsech = 1;
  if (ndim < 0 || ndim > 7) return refuse("E-Unexpected NDIM", err);
  bool fits = true;
  i4 placeholders = 0;
  for (i4 d = 1; d <= ndim; ++d) {
    const i4 s = iset[static_cast<std::size_t>(d - 1)];
    const i4 p = ipos[static_cast<std::size_t>(d - 1)];
    // The room just behind the last character written, where this dimension's item goes.
    const Chars at = sech.sub(static_cast<std::size_t>(lsech) + 1, sech.size());
    i4 len = 0;
    // A set number is only needed, and only checked, when the position is not negative.
    if (p >= 0 && (s < 1 || s > nsets || static_cast<std::size_t>(s) > setnam.count() ||
                   static_cast<std::size_t>(s) > setcod.count() || static_cast<std::size_t>(s) > setpos.size()))
      return refuse("E-Unexpected set number", err);
    if (p == 0) {
      QBSLL(setnam.get(static_cast<std::size_t>(s)), len, err);
      if (err.is_error()) return PERET("KLSES2");
      at.assign(setnam.get(static_cast<std::size_t>(s)).substr(0, static_cast<std::size_t>(len)));
    } else if (p > 0 && setcod.get(static_cast<std::size_t>(s))[0] == 'k') {
      // Element names of all sets share one table, and a set's names start at SETPOS(s), so
      // position 3 in a set starting at 10 is name 12.
      const i4 e = setpos[static_cast<std::size_t>(s - 1)] + p - 1;
      if (e < 1 || e > nnames || static_cast<std::size_t>(e) > elnams.count())
        return refuse("E-Unexpected element position", err);
      const std::string_view name = elnams.get(static_cast<std::size_t>(e));
      QBSLL(name, len, err);
      if (err.is_error()) return PERET("KLSES2");
      std::string item = "\"";
      item.append(name.substr(0, static_cast<std::size_t>(len)));
      item.push_back('"');
      at.assign(item);
      len += 2;
    } else if (p > 0) {
      KLPITC(p, at, len, err);
      if (err.is_error()) return PERET("KLSES2");
    } else {
      ++placeholders;
      if (at.size() > 0) at[0] = '%';
      // The count goes after the "%", so the second negative position becomes "%2".
      KLPITC(placeholders, at.sub(2, at.size()), len, err);
      if (err.is_error()) return PERET("KLSES2");
      ++len;
    }
    // The item needs len characters plus one for the separator or ")". When that passes the
    // buffer, the item is not kept but later items are still checked, and the label is reported
    // too small at the end.
    if (lsech + len >= room) {
      fits = false;
      continue;
    }
    lsech += len + 1;
    // For example "(" plus the item "COM" moves LSECH from 1 to 5 and puts the separator or ")" at
    // position 5.
    sech.at(static_cast<std::size_t>(lsech)) = d == ndim ? ')' : (sep.empty() ? ' ' : sep[0]);
  }
  if (!fits) {
    err = "E-SECH too small";
    KLPGER(0, err);
    PERETM("KLSES2", err);
  }
}

void KLSESZ(i4 ndim, i4 iset1, i4 iset2, i4 iset3, i4 iset4, i4 iset5, i4 iset6, i4 iset7, i4 ipos1, i4 ipos2,
            i4 ipos3, i4 ipos4, i4 ipos5, i4 ipos6, i4 ipos7, i4 nsets, CharArrayRef setnam, CharArrayRef setcod,
            std::span<const i4> setpos, i4 nnames, CharArrayRef elnams, Chars sech, i4& lsech, Chars err) {
  KLSES2(ndim, ",", iset1, iset2, iset3, iset4, iset5, iset6, iset7, ipos1, ipos2, ipos3, ipos4, ipos5, ipos6, ipos7,
         nsets, setnam, setcod, setpos, nnames, elnams, sech, lsech, err);
  if (err.is_error()) PERET("KLSESZ");
}

}  // namespace kel
