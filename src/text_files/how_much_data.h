// The "how much data" information of an array on a text data file: sizes,
// data type, order, optional header, long name and coefficient part, ending
// with ";", read over as many lines as it takes, comments skipped.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Longest text before a comment on a line of a text data file.
inline constexpr i4 kTextLineMax = 500;
// The line width of a unit that writes a text data file: wide enough for
// every line written to it, so that none is wrapped and the file reads back.
inline constexpr i4 kTextFileWidth = 999;

// Compares the expected type letter EXTP with the type found NEWTPE ("r",
// "i", "c"); a difference is told on the terminal and SAME is false.
void KLCDT(std::string_view extp, std::string_view newtpe, bool& same, Chars err);

// Reads and parses the information from UNIT (not 0) into up to 7 SIZES and
// their number NSIZES. With CHKTYP the type found is compared with TYPE,
// else returned in TYPE; ORDER gets "row", "col" or "sso". NOTHING: the file
// ended before any word; WELLFM false after a fault (told on the terminal,
// with the line; outside recovery mode the run's error). The header, the long
// name and, with CHKCOF, the coefficient and its arguments checked against
// the sets SETNAM(1..NSETS) of a table of SETCAP come back when given.
void TXHMDF(i4 unit, std::span<i4> sizes, i4& nsizes, bool chktyp, Chars type, Chars order, bool& nothing,
            bool& wellfm, bool& hdfnd, Chars header, bool& lnfnd, Chars lname, bool chkcof, bool& cffnd, i4 setcap,
            i4 nsets, CharArrayRef setnam, Chars coefnm, std::span<i4> argknd, CharArrayRef argnam, Chars err);

}  // namespace kel
