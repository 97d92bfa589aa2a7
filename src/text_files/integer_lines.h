// One row or one column of 4-byte integers on a text file or the terminal:
// lines of five values with the element labels as "!" comments, or lines of
// the spreadsheet form cut to a file's line length.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes A(FIRST), A(FIRST + STRIDE), ... (COUNT values of an array of NENT)
// to DEST ("t", "f", "b", or "u": the terminal for unit 0, else UNIT), five a
// line. With LABELS: label lines naming the elements of set ALNGST along the
// line (digit ALNGDG, blank for a single row or column; FIRSTL: the first
// row or column of the array) and behind the first value line element LINEEL
// of set LINEST (digit LINEDG).
void KLOAIE(std::string_view dest, i4 unit, i4 nent, std::span<const i4> a, i4 first, i4 count, i4 stride,
            bool labels, bool setsgv, bool firstl, std::string_view linedg, std::string_view alngdg, i4 linest,
            i4 lineel, i4 alngst, i4 nsets, CharArrayRef setcod, std::span<const i4> setpos, i4 nnames,
            CharArrayRef elnams, Chars err);

// Writes one row in spreadsheet form: as many values a line as a line of
// LINLEN (0 or less: 80) holds, each in 10 columns followed by SEP. DONE is
// false after a failed write (told on the terminal).
void TXWISS(i4 unit, i4 nent, std::span<const i4> a, i4 first, i4 count, i4 stride, i4 linlen, std::string_view sep,
            bool& done, Chars err);

}  // namespace kel
