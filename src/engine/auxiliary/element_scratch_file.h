// The element scratch file: the element names that the model lists (sets
// with element status "f") pass from the Auxiliary Statement file's section
// "BFE" through a direct-access file of 12-character records into STEL,
// once the extra statements (which add their own sets' names to the file)
// have been translated. Record k holds the name for STEL(k).
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Takes a unit, opens the file (the Command file's name less ".cmf" with
// ".el2", else, or when that is an input of the run, a temporary name) and copies the listed names to it. In
// counting mode (QGPREI word 1 and QGTPEI word 2) it also gives the listed
// sets their positions ELAD from 1 and counts the names in QGTPEI word 1.
void QGRFE(i4 axsun, i4 mmnst, i4 numst, CharArrayRef stelst, std::span<i4> elad, std::span<const i4> szub,
           i4& el2un, Chars err);

// Allocates STEL to the names in use, loads the names and deletes the file.
void QGTEM(i4 mmnst, i4 numst, CharArrayRef stelst, std::span<const i4> elad, std::span<const i4> szub,
           i4 mmlist, CharArrayRef list, i4 el2un, Chars err);

}  // namespace kel
