// Printing an array of up to seven dimensions, whole or a rectangular part
// of it, as labelled text: the part is cut into 2-dimensional submatrices
// (the first dimension along which it has two or more entries gives the
// rows, the second the columns, every combination of positions along the
// others one submatrix), each gets two heading lines that say which entries
// it holds, and each is printed by the matrix print, the pages running on
// from one submatrix to the next.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// WR7DMT's arguments 1 to 74 in their order (the seven sizes, starts, sets
// and fixed elements of arguments 4 to 24 and 54 to 67 as arrays).
struct Wr7dmtArgs {
  std::string_view DTYPE;            // 1: "r" or "i"
  std::span<const float> RARR;       // 2: ND1 x ... x ND7, first index fastest
  std::span<const i4> IARR;          // 3
  std::array<i4, 7> ND{};            // 4-10: declared sizes
  std::array<i4, 7> NP{};            // 11-17: part sizes
  std::array<i4, 7> IS{};            // 18-24: part starts
  i4 NARG = 0;                       // 25: dimensions named in headings; 0 or less: worked out
  i4 USEWK = 0;                      // 26: 0: the part is the whole array; else each submatrix is copied
  i4 MXWKR = 0;                      // 27-29: the real work array
  std::string_view WKRNAM;
  std::span<float> WKR;
  i4 MXWKI = 0;                      // 30-32: the integer work array
  std::string_view WKINAM;
  std::span<i4> WKI;
  i4& reserved;                      // 33
  std::span<i4, 6> PAGPAR;           // 34-36: as the matrix print takes them
  std::span<i4, 4> LAYPAR;
  std::span<i4, 5> VALPAR;
  i4 MXPGHD = 0, MXPGFT = 0, MXMXHD = 0;  // 37-39: declared sizes of the heading arrays
  i4& NPGHD;                         // 40-42: lines in use; back at their entry values on return
  i4& NPGFT;
  i4& NMXHD;
  CharArrayRef PGHEAD, PGFOOT, MXHEAD;  // 43-45
  i4 UNIT = 0;                       // 46: 0 the terminal
  Chars PMSG;                        // 47: layout message
  i4& PAUSE;                         // 48
  Chars ANSWER;                      // 49
  i4 FIRSTB = 1;                     // 50: given to the first submatrix only
  i4 NONCE = 0;                      // 51
  i4 LABELS = 0;                     // 52: headings and labels name sets and elements
  std::string_view CNAME;            // 53: the array's name
  std::array<i4, 7> ISET{};          // 54-60: set numbers by dimension
  std::array<i4, 7> IFIX{};          // 61-67: fixed-element positions by dimension
  i4 NSETS = 0;                      // 68
  CharArrayRef SETNAM, SETCOD;       // 69, 70
  std::span<const i4> SETPOS;        // 71
  i4 NNAMES = 0;                     // 72
  CharArrayRef ELNAMS;               // 73
  std::span<const i4> MDO;           // 74: MDO(1) non-zero prints a part of one wide dimension as a row
};

void WR7DMT(Wr7dmtArgs& a, Chars err);

}  // namespace kel
