// The labelled matrix print: one 2-dimensional matrix of 4-byte reals or
// integers, or a rectangular part of it, as paged text on one unit. Its
// columns are cut into blocks as wide as the page allows, each under a
// heading of column numbers (and names); each row is labelled with its
// number (and name); row totals, column totals and the matrix total are
// added as the layout asks, and a run of identical rows can be replaced by
// one line. The page state runs on from one call to the next.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The page, layout and value parameters, normalised in place.
//   PAGPAR: 1 page length, 2 page width, 3 the last page begun (returned),
//           4 page mode (0 run on, 1 new page first, 2 close the last page,
//           3 both), 5 lines used (returned), 6 least rows kept together.
//   LAYPAR: 1 layout 1 to 5 (given back as it came), 2 and 3 the numbers
//           shown for the first row and column, 4 set to 1.
//   VALPAR: 1 least value width, 2 decimals, 3 and 5 unused, 4 the
//           identical-rows threshold (0: every row printed).
// WR2DMT's arguments 1 to 38 in their order.
struct Wr2dmtArgs {
  std::string_view DTYPE;          // 1: "r" or "i"
  std::span<const float> RMAT;     // 2: NROWS x NCOLS, the row index fastest
  std::span<const i4> IMAT;        // 3
  i4 NROWS = 0, NCOLS = 0;         // 4, 5
  i4 NSUBR = 0, NSUBC = 0;         // 6, 7: rows and columns printed
  i4 IROW1 = 1, ICOL1 = 1;         // 8, 9: the first of them
  i4& reserved;                    // 10: set to 1
  std::span<i4, 6> PAGPAR;         // 11
  std::span<i4, 4> LAYPAR;         // 12
  std::span<i4, 5> VALPAR;         // 13
  i4 MXPGHD = 0, MXPGFT = 0, MXMXHD = 0;  // 14-16: declared sizes of the heading arrays
  i4 NPGHD = 0;                    // 17: page heading lines
  i4& NPGFT;                       // 18: foot lines; 0 after the answer "n"
  i4 NMXHD = 0;                    // 19: block heading lines
  CharArrayRef PGHEAD, PGFOOT, MXHEAD;    // 20-22
  i4 UNIT = 0;                     // 23: 0 the terminal
  Chars PMSG;                      // 24: "E-Page length too small"
  i4& PAUSE;                       // 25: pause at every new terminal page; 0 after "n"
  Chars ANSWER;                    // 26: "c", "f" (finish) or "n" (no more pauses)
  i4 FIRSTB = 1;                   // 27: the first block shows all block heading lines
  i4 NONCE = 0;                    // 28: leading block heading lines shown with the first block only
  i4 LABELS = 0;                   // 29: element names may be shown
  i4 ROWSET = 0, COLSET = 0;       // 30, 31
  i4 NONAMR = 0, NONAMC = 0;       // 32, 33: names kept off the rows, the columns
  i4 NSETS = 0;                    // 34
  CharArrayRef SETCOD;             // 35: "k" where a set's element names are held
  std::span<const i4> SETPOS;      // 36: each set's first name in ELNAMS
  i4 NNAMES = 0;                   // 37
  CharArrayRef ELNAMS;             // 38
};

void WR2DMT(Wr2dmtArgs& a, Chars err);

}  // namespace kel
