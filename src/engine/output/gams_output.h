// Files of GAMS form: a coefficient as one PARAMETER statement (SCALAR when
// it has no arguments) listing its nonzero entries, a set as one SET
// statement listing its element names. Every line goes to the file's unit
// through the message formatter, so that lines longer than the unit's width
// are broken as every other text file's.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes set SETNO as a SET statement: a blank line, "SET name /", a blank
// line, one element name a line, a blank line, "/;".
void QGWSEG(i4 unit, i4 setno, i4 mmnst, CharArrayRef stnm, std::span<const i4> ssz, CharArrayRef stelst,
            std::span<const i4> elad, i4 mmel, CharArrayRef stel, Chars err);

// QGWRIG's arguments, in its order.
struct QgwrigArgs {
  i4 unit = 0;                  // 1  the GAMS file's unit
  std::string_view DATTP;       // 2  "r" real, "i" integer
  i4 N = 0;                     // 3  number of arguments, 0 to 7
  std::array<i4, 7> dims{};     // 4-10 declared dimensions of the value arrays
  std::span<const float> RVAL;  // 11 real values (read for "r")
  std::span<const i4> IVAL;     // 12 integer values (read for "i")
  std::string_view name;        // 13 the coefficient's name (12)
  std::array<i4, 7> sets{};     // 14-20 the argument sets
  i4 MMNST = 0;                 // 21
  CharArrayRef STNM;            // 22
  std::span<const i4> SSZ;      // 23
  CharArrayRef STELST;          // 24
  std::span<const i4> ELAD;     // 25
  i4 MMEL = 0;                  // 26
  CharArrayRef STEL;            // 27
  bool report = false;          // 28 report the array on the terminal afterwards
  bool sets_first = false;      // 29 write the argument sets' SET statements first
  i4 MMNST2 = 0;                // 30 entries of SETDN
  CharArrayRef SETDN;           // 31 per set "n" not yet on the file, "w" written (updated)
  bool index_list = true;       // 32 "( SET1, SET2)" after the name
  std::string_view label;       // 33 text before the "/"
};

// Writes one coefficient over the full sets of its arguments as a PARAMETER
// or SCALAR statement: entries first index fastest, zeros left out but for
// the last entry when nothing else was written, values in the 20-character
// exponent form of 12 decimals.
void QGWRIG(const QgwrigArgs& a, Chars err);

}  // namespace kel
