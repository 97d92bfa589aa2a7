// Help pages of the basic options, and the heading and pause that every
// options menu's help pages share.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Help for the request typed after "?" (code receives the option code).
void KLHOP(Chars request, i4 limit, Chars code, Chars err);

// Which option the request names: known := 1 for a known code; all := 1 for
// "?" (all pages). A blank request is asked for again.
void KLIBOP(Chars request, i4 limit, Chars code, i4& known, i4& all, Chars err);

// The help page of the option code, or of all six shown options when all is
// nonzero (with a pause between pages), then the closing line.
void KLBHOP(std::string_view code, i4 all, Chars err);

// Lines 1 to 3 of a help page: a blank line, a rule with the title and the
// subtitle, a blank line; width is at most the page's line length.
void KLBHM(std::string_view title, std::string_view subtitle, i4 width, CharArrayRef page, Chars err);

// The pause between help pages: stop := 0 on Carriage Return, else 1.
void KLBBM(i4& stop, Chars err);

}  // namespace kel
