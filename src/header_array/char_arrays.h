// Arrays of character strings ("1C") on Header Array files: whole arrays by
// header and their data records.
//
// A 1C data record holds four blanks, the records still to come, the total
// number of strings, the number of strings in this record, then those strings
// end to end. Writers put (mmrlch - 4) / LEN(ARR) strings in a record; readers
// take any split that adds up.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes strings arr(start .. start+nstr-1), lenstr characters of each, as a
// 1C array at header.
void PUTCV(i4 unit, std::string_view header, CharArrayRef arr, i4 dimarr, i4 start, i4 nstr, i4 lenstr,
           std::string_view lname, Chars err);

// Finds header and reads its 1C array of exactly nstr strings of lenstr
// characters into arr from start; gives the long name.
void GETCVC(i4 unit, std::string_view header, CharArrayRef arr, i4 dimarr, i4 start, i4 nstr, i4 lenstr,
            Chars lname, Chars err);

// As GETCVC with the number and length of the strings taken from the file.
void GETCVN(i4 unit, std::string_view header, CharArrayRef arr, i4 dimarr, i4 start, i4& nstr, i4& lenstr,
            Chars lname, Chars err);

// Writes the 1C data records of arr(start .. start+nstr-1), lenstr characters
// of each, each record opening with lead.
void XMPWCB(i4 unit, i4 dimarr, CharArrayRef arr, i4 start, i4 nstr, i4 lenstr, i4 mmrlch, std::string_view lead,
            Chars err);

// Reads the 1C data records of one array into arr from start, lentoread
// characters into each element; nstr is the total the records state.
// dimnam names dimarr in the room message; leadrd receives each record's lead.
void XMRCBD(i4 unit, i4 dimarr, std::string_view dimnam, CharArrayRef arr, i4 start, i4 lentoread, i4& nstr,
            std::string_view lead, Chars leadrd, Chars err);

// As XMPWCB with every string at the full length of arr's elements.
void WR1C1B(i4 unit, i4 dimarr, CharArrayRef arr, i4 start, i4 nstr, i4 mmrlch, std::string_view lead, Chars err);

// As XMRCBD with every string read at the full length of arr's elements.
void R1C1BD(i4 unit, i4 dimarr, std::string_view dimnam, CharArrayRef arr, i4 start, i4& nstr,
            std::string_view lead, Chars leadrd, Chars err);

}  // namespace kel
