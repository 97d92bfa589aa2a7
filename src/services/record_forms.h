// The two record forms of unformatted sequential files and the copier
// between them.
//
// Own (Fujitsu) form: each record is a 4-byte little-endian length, the data
// and the length again. Lahey form: the file begins with the byte 0xFD; each
// record is a leading length marker of 1 to 4 bytes, the data, and a trailing
// marker of the length plus the leading marker's size, bytes reversed.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Copies or tests a file. rdfltp "lah"/"fuj" read that form, "laq"/"fuq" a
// quiet test whether the input is in that form; wrfltp "lah"/"fuj" the form
// written, blank for none. valid: the whole input was in the form read (a
// copy), or its first record has 4 bytes or there is none (a quiet test).
void KLTCLF(std::string_view rdfltp, std::string_view inname, std::string_view wrfltp,
            std::string_view outname, bool silent, bool& done, bool& valid, Chars err);
// Reads one leading Lahey marker: the length l and its further-byte count k
// (both -1 and end true when the file ends first).
void GET_RL(i4 unit, bool silent, i4& l, i4& k, bool& end, Chars err);
// Writes the Lahey marker of v: action "s" leading, "e" trailing (reversed);
// k receives the number of further bytes.
void WR_LSE(i4 unit, std::string_view action, i4 v, i4& k, Chars err);

}  // namespace kel
