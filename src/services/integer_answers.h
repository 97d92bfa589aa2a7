// Integer and choice answers, read through the answer reader and asked for
// again in recovery mode; outside recovery mode a bad answer ends the run.
//
// Integer answers: items separated by blanks, tabs or commas, each an
// integer or a repeat "r*v" (r copies of v), over as many lines as needed.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Reads n integers into iarr(first), iarr(first + stride), ... (1-based,
// ndim the array's declared size) from unit (0: the terminal or the
// Stored-input file). style "kl" (the suite's answer syntax) or "ft" (free
// form, text files only). got is 1 when all n were read, 0 when a text-file
// line was unusable in recovery mode; it is not set on entry.
void KLINI2(i4 unit, std::string_view style, i4 ndim, std::span<i4> iarr, i4 first, i4 n, i4 stride, i4& got,
            Chars err);
// KLINI2 from the terminal with style "kl".
void KLINIA(i4 ndim, std::span<i4> iarr, i4 first, i4 n, i4 stride, Chars err);
// One integer from the terminal.
void KLINNT(i4& ival, Chars err);
// One integer not less than imin.
void KLINIM(i4& ival, i4 imin, Chars err);
// One integer from ilow to ihigh.
void KLBET(i4 ilow, i4 ihigh, i4& ival, Chars err);

// One character answer that must be one of choices (one per position, a
// blank may be one); it comes back in the case in which choices holds it.
void ANSCK(Chars ans, std::string_view choices, Chars err);
// After a failed open: again is 1 to try another file name, 0 not to.
void KLDFNM(i4& again, Chars err);

}  // namespace kel
