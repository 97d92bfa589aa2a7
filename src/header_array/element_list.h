// The element list of a Header Array file: the header "ELST" with the set
// codes, then for every set coded "k" the header "E" + three digits with the
// set's element names. These arrays have no description record.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes the element list at the current position: set i takes nsp(i) places
// of elnam and its first nel(i) names are written.
void WRSTEL(i4 unit, i4 dimset, i4 nsets, std::span<const i4> nel, std::span<const i4> nsp, CharArrayRef setcod,
            i4 dimel, CharArrayRef elnam, i4 mmrlch, Chars err);

// Reads an element list. which: "s" names placed as written (nsp places a
// set), "a" or "u" packed by nsp or nel, with the positions in elpos.
// A missing list or set header gives found false and no error.
void RDSTE2(i4 unit, i4 dimset, std::string_view dimset_name, i4 nsets, std::span<const i4> nel,
            std::span<const i4> nsp, std::string_view which, std::span<i4> elpos, bool& found, CharArrayRef setcod,
            i4 dimel, std::string_view dimel_name, CharArrayRef elnam, Chars err);

}  // namespace kel
