// Labels that name an entry or a slice of an array by its dimensions: "(",
// one item per dimension joined by a separator, ")". An item is the set's
// name (position 0), an element's name in double quotes (a positive position
// in a set whose names are held, code "k"), the position's digits (other
// sets), or "%" and a running count (a negative position).
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Room that holds every label of seven dimensions (an item is at most a
// quoted 12-character name or a 10-digit number).
inline constexpr i4 kEntryLabelRoom = 129;

// Builds the label of NDIM dimensions into SECH (blank after it) and its
// length LSECH. A label longer than SECH is the internal error "E-SECH too small".
void KLSES2(i4 ndim, std::string_view sep, i4 iset1, i4 iset2, i4 iset3, i4 iset4, i4 iset5, i4 iset6, i4 iset7,
            i4 ipos1, i4 ipos2, i4 ipos3, i4 ipos4, i4 ipos5, i4 ipos6, i4 ipos7, i4 nsets, CharArrayRef setnam,
            CharArrayRef setcod, std::span<const i4> setpos, i4 nnames, CharArrayRef elnams, Chars sech, i4& lsech,
            Chars err);

// KLSES2 with the separator ",".
void KLSESZ(i4 ndim, i4 iset1, i4 iset2, i4 iset3, i4 iset4, i4 iset5, i4 iset6, i4 iset7, i4 ipos1, i4 ipos2,
            i4 ipos3, i4 ipos4, i4 ipos5, i4 ipos6, i4 ipos7, i4 nsets, CharArrayRef setnam, CharArrayRef setcod,
            std::span<const i4> setpos, i4 nnames, CharArrayRef elnams, Chars sech, i4& lsech, Chars err);

}  // namespace kel
