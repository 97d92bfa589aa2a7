// Writing element names instead of values: one set's elements to a Header
// Array file (a character array), a text data file (a list of strings) or a
// GAMS file (a SET statement), and every set with known elements to a Header
// Array file, each at its own header or at a header made from its number.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes set SETNO's element names on the file of form FLFORM ("h", "t" or
// "g") open on unit; the header and long name serve form "h".
void QGWSE(std::string_view flform, i4 unit, i4 setno, i4 mmnst, CharArrayRef stnm, std::span<const i4> ssz,
           CharArrayRef stelst, std::span<const i4> elad, i4 mmel, CharArrayRef stel, std::string_view header,
           std::string_view lname, Chars err);

// Writes every set with known elements (sets 1 to LASTST, or all NUMST sets
// in use when LASTST is 0) on the Header Array file open on unit.
void QGWASE(std::string_view flform, i4 unit, i4 lastst, i4 mmnst, i4 numst, CharArrayRef stnm,
            std::span<const i4> ssz, CharArrayRef stelst, std::span<const i4> elad, CharArrayRef stlb,
            CharArrayRef stelhd, i4 mmel, CharArrayRef stel, Chars err);

}  // namespace kel
