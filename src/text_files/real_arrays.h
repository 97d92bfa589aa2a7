// Real arrays of up to seven dimensions on text data files and at the
// terminal: a rectangular part of an array, copied through a work vector, or
// a run of values already in that vector, read or written in row order,
// column order or spreadsheet form (with element labels when writing).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of RWR7TX, in its order.
struct Rwr7txArgs {
  std::string_view acttp;           // 1: "r" read, "w" write
  i4 unit;                          // 2: 0 the terminal
  std::string_view avch;            // 3: "a" the part of the array, "v" the vector alone
  bool knowsz;                      // 4: reading: the part's sizes are known
  bool keepin;                      // 5: keep inner dimensions of size 1
  i4 nargs;                         // 6: the coefficient's arguments, 0 to 7
  const std::array<i4, 7>& d;       // 7-13: declared extents
  std::span<float> array;           // 14: the seven-dimensional array
  const std::array<i4, 7>& orst;    // 15-21: starts of the part
  i4 nv;                            // 22: entries of the work vector
  std::string_view nvname;          // 23: its size parameter's name ("DWA")
  std::span<float> vec;             // 24: the work vector
  i4 p;                             // 25: position of the first value in it
  std::array<i4, 7>& orsz;          // 26-32: sizes of the part (found on the file when not known)
  Chars dftopt;                     // 33: "row", "col", "sso", "sse"; the order found on reading
  std::string_view sep;             // 34: value separator
  bool solns;                       // 35: layout comments of solutions
  i4 linlen;                        // 36: longest line of the spreadsheet forms (0 or less: 80)
  bool nolab;                       // 37: no element labels
  bool setsgv;                      // 38: set numbers and element names given
  std::string_view coefnm;          // 39: 12 characters
  const std::array<i4, 7>& sets;    // 40-46: set of each argument, 0 none
  const std::array<i4, 7>& fixed;   // 47-53: element of an argument fixed at one, else 0 or less
  i4 nsets;                         // 54
  CharArrayRef setnam;              // 55
  CharArrayRef setcod;              // 56: "k" when the set's names are known
  std::span<const i4> setpos;       // 57: position of each set's first element name
  i4 nnames;                        // 58
  CharArrayRef elnams;              // 59: 12 characters each
  bool report;                      // 60: report the array read or written
  bool& done;                       // 61: read or written (false: told why, no error text)
  bool hdwant;                      // 62
  std::string_view header;          // 63
  std::string_view lname;           // 64
};

void RWR7TX(const Rwr7txArgs& a, Chars err);

}  // namespace kel
