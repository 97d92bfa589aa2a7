// The model's two Auxiliary files: finding and opening them beside the
// program, and checking that they and the program carry one creation stamp.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Names the Auxiliary Statement file (".ziz") and the Auxiliary Table file
// (".vuv") and opens both, old and unformatted. The roots come in as the
// default root and go out as the root used: the program's path (less a
// last ".exe", case ignored) when start-up found it, else the answer of
// "Auxiliary files = ... ;" with "<cmf>" replaced when a Command file has
// one, else the default. Units go to axsun/axtun, the opened flags to
// axsopen/axtopen. cmfun is not read; the statement store is the
// Command file's (KLCM).
void QGOAXF(std::string_view caller, Chars axsroot, Chars axtroot, i4& axsun, i4& axtun, bool& axsopen, bool& axtopen,
            bool usecmf, i4 cmfun, i4 mmcmch, std::span<char> cmch, i4 mmcm, std::span<i4> cmst, std::span<i4> cmen,
            i4 numcm, Chars err);

// Compares the Auxiliary Statement file's stamp (axsstamp), the Auxiliary
// Table file's stamp (read at "DTXT" into axtstamp) and the program's own
// stamp, then the code-generation letter at "90CD".
void QGCAXD(std::string_view caller, std::string_view axsstamp, Chars axtstamp, i4 axtun, std::string_view pgstamp,
            Chars err);

}  // namespace kel
