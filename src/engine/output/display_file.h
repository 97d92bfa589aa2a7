// One display on the Display file: the page settings checked, the heading
// lines composed (title, size and label of the coefficient or of its part),
// and either the short "no data" display or the values handed to the
// labelled-array printer. In continuous mode displays run on over numbered
// pages; in page-per-display mode each display begins on a page of its own
// numbered from 1, under its own title and above a footer.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// QGDSP's arguments 1 to 79 in their order (the seven extents, starts,
// sizes and sets of arguments 8 to 56 as arrays).
struct QgdspArgs {
  std::string_view caller = "qg";   // 1
  i4 UNIT = 0;                      // 2: the Display file's unit
  std::string_view CSTP;            // 3: "r" or "i"
  std::span<const float> RVALS;     // 4: real values of extents DIM
  std::span<const i4> IVALS;        // 5: integer values
  std::string_view NAME;            // 6: the coefficient's name (12)
  i4 N = 0;                         // 7: number of arguments, 0 to 7
  std::array<i4, 7> DIM{};          // 8-14: declared extents of the values
  std::array<i4, 7> ST{};           // 15-21: starts
  std::array<i4, 7> CT{};           // 22-28: part sizes
  std::array<i4, 7> FULL{};         // 29-35: sizes of the argument sets
  std::array<i4, 7> SETS{};         // 36-42: the coefficient's argument sets
  std::array<i4, 7> PSETS{};        // 43-49: the part's sets
  std::array<i4, 7> ELPOS{};        // 50-56: fixed elements, 0 for a whole set
  i4 MMNST = 0;                     // 57-62: the set table and the element names
  CharArrayRef STNM, STELST;
  std::span<const i4> ELAD;
  i4 MMEL = 0;
  CharArrayRef STEL;
  i4 NLAB = 1;                      // 63: label lines
  CharArrayRef LABEL;               // 64: of 80 characters
  bool DSPNEW = false;              // 65: page-per-display mode
  bool DSPOMI = false;              // 66: omit the lines about identical rows
  bool DSPROW = true;               // 67: a one-dimensional array as a row
  i4& DSPPAG;                       // 68: page number (continuous mode)
  i4& DSPLIN;                       // 69: lines used on it
  i4 DSPWID = 80, DSPLPG = 58;      // 70, 71: page width and length
  i4& DSPDEC;                       // 72: decimals, clamped to 0 to 10
  i4 USEWK = 1;                     // 73: 1 the values are the coefficient's own storage; 0 gathered
  i4 DRWORK = 0;                    // 74-76: the real work array
  std::string_view RWNAME = "DWA";
  std::span<float> RWORK;
  i4 DIWORK = 0;                    // 77-79: the integer work array
  std::string_view IWNAME = "DIWA";
  std::span<i4> IWORK;
};

void QGDSP(QgdspArgs& a, Chars err);

}  // namespace kel
