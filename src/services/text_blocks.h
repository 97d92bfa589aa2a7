// Text blocks: lines of text kept under a 4-character header in a sequential
// unformatted file. KLDT4B moves lines between such a block, a direct-access
// file of character records and a text file. Actions: "dto4b", "tto4b",
// "4btod", "4btot", "4bto4b".
//
// A block is a header record (4 characters), a count record (four blanks,
// the number of lines, the line length L) and one record per line (four
// blanks and the line's first L characters). Lines are at most 256 characters.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kTextBlockLineMax = 256;

// unit: the direct-access or text file ("dto4b", "tto4b", "4btod", "4btot"),
// or the source block file ("4bto4b"); block_unit: the unformatted file that
// receives the block or holds it; recl: the direct-access record length;
// found: set by the actions that look for a block; nlines: in for "dto4b",
// out for the others.
void KLDT4B(std::string_view action, i4 unit, i4 block_unit, i4 recl, std::string_view header, bool& found, i4& nlines,
            Chars err);

}  // namespace kel
