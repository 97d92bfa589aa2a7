// The "!" comment lines that name what follows on a text data file: the
// heading of a coefficient about to be written, and the one-line comment
// before each matrix of an array of two or more dimensions.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The heading of coefficient COEFNM with N arguments: its name, the label of
// its arguments (sets SETS, element positions ELPOS, 0 a whole set) and the
// size CT of each argument, between " !" lines, to UNIT (0: the terminal).
// The set tables are those of KLSESZ.
void QGHWCT(i4 unit, std::string_view coefnm, i4 n, std::span<const i4> ct, std::span<const i4> sets,
            std::span<const i4> elpos, i4 nsets, CharArrayRef setnam, CharArrayRef setcod, std::span<const i4> setpos,
            i4 nnames, CharArrayRef elnams, Chars err);

// The comment naming the next matrix of an array of NDIM dimensions, its
// rows along dimension ROWDIM and its columns along COLDIM (NROWS by
// NCOLS). SETS and ELPOS have slots 0 to 7 (slot 0: no dimension); the
// positions of the row and column dimensions become -1 ("%1", "%2"). With
// SETSGV the label names sets and elements (KLSES2 with LABSEP), else the
// extents (KLCPSZ).
void TXSMHD(i4 unit, i4 ndim, bool setsgv, std::string_view coefnm, std::string_view labsep, std::span<const i4> sets,
            std::span<i4> elpos, i4 rowdim, i4 coldim, i4 nrows, i4 ncols, i4 nsets, CharArrayRef setnam,
            CharArrayRef setcod, std::span<const i4> setpos, i4 nnames, CharArrayRef elnams, Chars err);

}  // namespace kel
