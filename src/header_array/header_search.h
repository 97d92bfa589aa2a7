// Finding arrays on Header Array files by header. Every search reads from the
// current position to the end, rewinds once and reads from the start, so a
// header before the current position is found too.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Header of exactly 4 characters, case ignored. Found: the file stands after
// the header record; not found: at its start.
void PS4BFS(i4 unit, std::string_view header, bool& found, Chars err);
// Exact comparison of the first LEN(header) characters of each record (work
// receives them); a missing header is an error "E--TYPE: 5".
void POSFIL(i4 unit, std::string_view header, Chars work, Chars err);
// As POSFIL; a missing header gives found false.
void PSFILS(i4 unit, std::string_view header, Chars work, bool& found, Chars err);
// Header of up to 256 characters, case ignored or not, reported when missing
// on request; header_found receives the characters read at the match.
void PSFIL2(i4 unit, std::string_view header, Chars work, bool ignore_case, bool report, bool& found,
            Chars header_found, Chars err);
// Number of items at header (strings of a 1C array, else the product of the
// dimensions); leaves the file before the header record.
void HAHMD1(i4 unit, std::string_view header, i4& nitems, Chars err);
// Data type, the two dimensions and the long name of the 2I, 2R or 1C array
// at header; leaves the file before the header record.
void FNDARR(i4 unit, std::string_view header, Chars dtype, i4& dim1, i4& dim2, Chars lname, bool& found,
            Chars err);
// Reads the model-information record after the header "MODL".
void RMODEL(i4 unit, Chars text1, i4& value, Chars text2, Chars work, Chars err);

}  // namespace kel
