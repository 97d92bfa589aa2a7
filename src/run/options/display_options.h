// The Display/Terminal/Text options sub-menu: page width, page length and
// decimals of the Display file, and six switches of displays, terminal
// writes and text files, with their screen and their help.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The sub-menu: every change is made at once in the caller's variables; an
// empty selection returns.
void QGCXO1(bool batch, std::string_view sti, bool& dws, bool& twc, bool& dpl_changed, i4& page_length,
            i4 default_length, bool& dpw_changed, i4& page_width, i4 default_width, bool& ddc_changed,
            i4& decimals, i4 default_decimals, bool& dpn, bool& d1c, bool& doi, bool& nel, Chars err);

// Draws the sub-menu's screen from the nine switches in screen order.
void QGDXO1(bool dws, bool twc, bool dpw_changed, bool dpl_changed, bool ddc_changed, bool dpn, bool d1c, bool doi,
            bool nel, Chars err);

// Help on the sub-menu's options (request: the selection less its "?").
void QGHXO1(Chars request, i4 maxlen, Chars code, Chars err);

}  // namespace kel
