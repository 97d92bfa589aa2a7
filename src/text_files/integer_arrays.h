// Arrays of 4-byte integers of at most two dimensions on text data files and
// at the terminal, whole or a rectangular part, read and written in place in
// row order, column order or spreadsheet form.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of RWI2TX, in its order.
struct Rwi2txArgs {
  std::string_view acttp;      // 1: "r" read, "w" write
  i4 unit;                     // 2: 0 the terminal
  Chars dftopt;                // 3: "row", "col", "sso"; the order found on reading
  i4 nargs;                    // 4: the coefficient's arguments, 0 to 2
  std::span<i4> array;         // 5: D1 x D2 values, first index fastest
  std::string_view sep;        // 6: written after every value in spreadsheet form
  i4 linlen;                   // 7: longest spreadsheet line (0 or less: 80)
  i4 d1, d2;                   // 8-9: declared extents
  i4 orst1, orst2;             // 10-11: starts of the part
  i4 orsz1, orsz2;             // 12-13: sizes of the part
  bool nolab;                  // 14: no element labels
  bool setsgv;                 // 15: set numbers and element names given
  std::string_view coefnm;     // 16: 12 characters
  i4 set1, set2;               // 17-18: sets of the arguments, 0 none
  i4 fix1, fix2;               // 19-20: not used
  i4 nsets;                    // 21
  CharArrayRef setnam;         // 22
  CharArrayRef setcod;         // 23: "k" when the set's names are known
  std::span<const i4> setpos;  // 24
  i4 nnames;                   // 25
  CharArrayRef elnams;         // 26
  bool report;                 // 27
  bool& done;                  // 28: read or written (false: told why, no error text)
  bool hdwant;                 // 29
  std::string_view header;     // 30
  std::string_view lname;      // 31
};

void RWI2TX(const Rwi2txArgs& a, Chars err);

// Reads the part (ORST, ORSZ) of the D1 x D2 array A from UNIT (0: the
// terminal) in order DFTOPT, the file holding NDIM used sizes FLSZ1, FLSZ2.
void R2IATX(i4 unit, i4 d1, i4 d2, std::span<i4> a, i4 orst1, i4 orst2, i4 orsz1, i4 orsz2, i4 ndim, i4 flsz1,
            i4 flsz2, std::string_view dftopt, bool& done, Chars err);

}  // namespace kel
