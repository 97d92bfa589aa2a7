// The page control of the labelled matrix print: called before every row, it
// decides whether a new page begins, closes the old page with its foot lines,
// ejects the page on a file or pauses at the terminal, writes the page
// headings, and writes the block heading (its heading lines, the two
// column-heading lines and the column-label line) at the top of every block
// and of every new page.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// CHKNPG's arguments 1 to 40 in their order; the page state is the caller's.
struct ChknpgArgs {
  i4 UNIT = 0;                  // 1: output unit, 0 the terminal
  i4 IROW = 1;                  // 2: the row about to be printed
  i4 IROW1 = 1, IROWN = 1;      // 3, 4: first and last row of the part
  i4& PAGEON;                   // 5: a page is open whose foot lines are due
  i4 PL = 0;                    // 6: usable page length
  i4 PAGWID = 80;               // 7
  i4 MINROW = 2;                // 8: least rows kept together
  i4& PAGENO;                   // 9: number of the last page begun
  std::string_view FFCHAR{};      // 10: page-eject character
  i4 MXPGHD = 0, NPGHD = 0;     // 11, 12: page heading lines
  CharArrayRef PGHEAD{};          // 13
  i4 MXMXHD = 0, NMXHD = 0;     // 14, 15: block heading lines
  CharArrayRef MXHEAD{};          // 16
  i4 MXPGFT = 0;                // 17: foot lines
  i4& NPGFT;                    // 18: set to 0 by the answer "n"
  CharArrayRef PGFOOT{};          // 19
  i4 LAYOUT = 1;                // 20: layout 1 to 5
  i4 LASTPB = 0;                // 21: the last part block
  i4 ROWOFF = 0, COLOFF = 0;    // 22, 23: shown number less index
  i4 FC = 1, LC = 1;            // 24, 25: the block's columns
  i4 NREM = 0;                  // 26: columns of the last part block
  std::string_view FMTFUL{}, FMTPRT{}, FMTTOT{};  // 27-29: heading formats
  i4 LFMTFU = 0, LFMTPR = 0, LFMTTO = 0;    // 30-32: their lengths
  i4 TOTONL = 0;                // 33: a totals-only block
  i4& NEWPG;                    // 34: 0 none, 1 a new page before this row, 2 close the page
  i4& NLINE;                    // 35: lines counted on the page
  i4& PAUSE;                    // 36: pause at new terminal pages; 0 after "n"
  Chars ANSWER;                 // 37: "c", "f" or "n"
  i4& FIRSTB;                   // 38: cleared once the block heading lines are written
  i4 NONCE = 0;                 // 39: leading block heading lines shown with the first block only
  std::string_view LABLIN{};      // 40: column-label line (its length is LABLEN)
};

void CHKNPG(ChknpgArgs& a, Chars err);

}  // namespace kel
