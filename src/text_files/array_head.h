// What stands before the values of one array on a text data file or at the
// terminal: the layout comments and the "how much data" line when writing;
// the search for that information and the check of its sizes when reading.
// Either way the array's used sizes: its sizes without those of 1.
#pragma once

#include <array>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of TXPHMD, in its order.
struct TxphmdArgs {
  std::string_view acttp;          // "r" read, "w" write
  i4 unit;                         // 0: the terminal
  std::string_view rqdtp;          // "r", "i" (or "c" on reading)
  bool knowsz;                     // the caller knows the sizes
  bool keepin;                     // keep inner dimensions of size 1
  Chars dftopt;                    // order; on reading from a file the order found
  std::string_view sep;            // behind each size in spreadsheet form
  bool solns;                      // the layout comments speak of solutions
  bool showsz;                     // writing: show the size actually written
  const std::array<i4, 7>& sizes;  // the array's extents
  bool& reading;
  bool& writing;
  bool& term;
  std::array<i4, 7>& used;         // used sizes (on reading from a file, those found)
  i4& ndim;                        // number of used sizes, at least 1
  std::array<i4, 7>& dimno;        // dimension each used size came from
  bool labels;                     // real values written with labels: 4 a line
  bool& exact;                     // reading: the file's sizes equal the caller's
  bool& found;                     // the values can follow
  bool hdwant;                     // write a header and long name
  std::string_view header;         // 4 characters
  std::string_view lname;          // 70 characters
};

void TXPHMD(const TxphmdArgs& a, Chars err);

}  // namespace kel
