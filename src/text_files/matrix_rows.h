// One printed row of a labelled matrix: its 17-character label (row number
// and element name) and its entries edited in fixed widths.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes ROWLAB and then NENTRY entries, each right-justified in VALWID
// characters and followed by a blank, as one line on the unit (0: the
// terminal). Reals ("r") are edited Fw.d between LOWER and UPPER, where
// UPPER = 10**(VALWID-NDEC-1) - 1 and LOWER = -UPPER/10, and Gw.d outside,
// or with no decimals Ew.(VALWID-7) ("0.12E+09" in 9 columns, its leading 0
// kept); a zero is marked with "*" on its last decimal, or on the blank after it
// with no decimals. Integers ("i") are edited I11; their entries are 8-byte
// so that totals do not wrap, and one outside the 4-byte range shows as
// 11 asterisks. MXENTR is the declared size of the entry arrays.
void WR2D1R(std::string_view dtype, i4 unit, i4 ndec, i4 valwid, std::string_view rowlab, i4 mxentr,
            std::span<const float> rentry, std::span<const std::int64_t> ientry, i4 nentry, Chars err);

// The label of row ROWINT in ROWLAB (its length is the label width): the
// number right-justified in columns 6 to 10, or, where the row set's element
// names are held (code "k") and shown, the number in columns 2 to 4 (its
// digits from column 2 above 999) and the element's name placed left after
// it, cut to end in ".." when too long.
void WR2DRS(Chars rowlab, i4 rowint, i4 rowset, i4 nonamr, i4 labels, i4 nsets, CharArrayRef setcod,
            std::span<const i4> setpos, i4 nnames, CharArrayRef elnams, Chars err);

// A failed internal edit of NAME: the report with the status, then
// "E-INTERNAL WRITE ERROR" and the trace.
void internal_write_failed(std::string_view name, i4 status, Chars err);

// Whether rows (or columns) of set SET get element names in a print.
bool names_shown(i4 set, i4 noname, i4 labels, i4 nsets, CharArrayRef setcod);

}  // namespace kel
