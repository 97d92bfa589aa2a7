// Set mappings on text data files: for every element of a domain set the
// element of a target set it maps to, written as numbers or as names, each
// line with a comment that says which element maps to which.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes the mapping MAPNM whose values stand at IMEM(POS + 1) to
// IMEM(POS + n) (n the size of set DOM, IMEM of NMEM entries) to UNIT (0: the
// terminal): as numbers (WRTP "i") or as names of the target set TGT ("c").
// Sets: sizes SETSZ, names SETNAM, first name positions SETPOS (0 or less:
// no names) of the element names ELNAMS.
void WRMPTX(std::string_view wrtp, i4 unit, std::string_view mapnm, i4 nmem, std::span<const i4> imem, i4 pos,
            i4 dom, i4 tgt, i4 nsets, std::span<const i4> setsz, CharArrayRef setnam, std::span<const i4> setpos,
            i4 nnames, CharArrayRef elnams, Chars err);

// The report of a mapping value V outside 1 to SIZE (the target set's size)
// at the domain element ELEMENT: its lines, then "E-Value out of range"
// traced under CALLER.
void mapping_value_out_of_range(std::string_view caller, std::string_view mapnm, std::string_view element, i4 v,
                                i4 size, Chars err);

}  // namespace kel
