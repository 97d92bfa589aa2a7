// Cleaning a line before it is parsed: "!" comments and control characters.
// Used by the answer reader, the Command-file reader and the text data files.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Removes the "!" comment of text (blanked from the "!" on); "!!" stands for
// one "!" and the rest of the text moves left over the second one. noncom is
// the number of characters before the comment.
void KLISEX(Chars text, i4& noncom, Chars err);
// Copies intext to outtext (blank-filled first): characters of blankset
// become blanks silently; any other control character (code below 32 or
// 127) not in allowed becomes a blank and is complained of: found 1 and
// firstpos the position of the first.
void KLRMCC(std::string_view intext, std::string_view blankset, std::string_view allowed, Chars outtext, i4& found,
            i4& firstpos, Chars err);

}  // namespace kel
