// One row or one column of real values on a text file or the terminal: value
// lines of five values (four with labels) in the number form 1PG15.8E2, with
// the element labels as "!" comments above the values and behind the first
// line.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes V(FIRST), V(FIRST + STRIDE), ... (COUNT values of a vector of NV)
// to DEST ("t", "f", "b", or "u": the terminal for unit 0, else UNIT). With
// LABELS: label lines naming the elements of set ALNGST along the line
// (digit ALNGDG, blank for a one-dimensional array; FIRSTL: the first line of
// a matrix) and behind the first value line the element LINEEL of set LINEST
// (digit LINEDG). Names come from the set tables when SETSGV and the set's
// code is "k", else positions.
void KLOARE(std::string_view dest, i4 unit, i4 nv, std::span<const float> v, i4 first, i4 count, i4 stride,
            bool labels, bool setsgv, bool firstl, std::string_view linedg, std::string_view alngdg, i4 linest,
            i4 lineel, i4 alngst, i4 nsets, CharArrayRef setcod, std::span<const i4> setpos, i4 nnames,
            CharArrayRef elnams, Chars err);

}  // namespace kel
