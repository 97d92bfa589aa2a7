// The bracketed argument list of a coefficient named in a "how much data"
// line, such as (REG,"food":COM): set names and quoted element names.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Parses TEXT. ACTION "s" starts a list that later calls go on with ("c");
// "w" parses a whole list. The sets are SETNAM(1..NSETS) of a table of
// SETCAP. Each argument gets a kind in KINDS (0 an element, its name in
// ELNAMS; a set's number; minus the set's number for an element with its set,
// the colon form COLON) up to MAXARG arguments. SYNOK, NAMOK and COMPL tell
// whether the syntax and the names were right and the list closed; CLOSE is
// the position of its ")". Each fault is shown with a "?" under its word.
void CLAS(std::string_view action, std::string_view text, i4 setcap, i4 nsets, CharArrayRef setnam, bool elallw,
          i4 maxarg, i4& nargs, std::span<i4> kinds, CharArrayRef elnams, bool& synok, bool& namok, bool& compl_,
          i4& close, bool colon, Chars err);
// For tests: no list in hand, as the process starts.
void reset_argument_list();

}  // namespace kel
