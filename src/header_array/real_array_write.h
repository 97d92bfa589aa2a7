// Writing whole real arrays of up to seven dimensions: "RE" (labelled with
// sets and element names) and "RL" (unlabelled).
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes ARRAY's part (FIRST, SIZE) at HEADER: "RE" with the set information
// record and the element-name lists when LABELD is true, else "RL".
// SETNAM, STELST, ELAD, ELSTRT have DDSET entries; ELNAM has DIMEL names.
void PUT7RE(i4 unit, std::string_view header, std::span<const float> array,
            i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7,
            i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
            i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7,
            bool labeld, bool aconly, i4 acdim, std::string_view coefnm, bool elstor,
            i4 ddset, CharArrayRef setnam, CharArrayRef stelst, std::span<const i4> elad,
            std::span<const i4> elstrt, i4 dimel, CharArrayRef elnam,
            std::string_view lname, i4 mmrecl, bool report, Chars err);

// PUT7RE without labelling: an "RL" array.
void PUT7R(i4 unit, std::string_view header, std::span<const float> array,
           i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7,
           i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
           i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7,
           std::string_view lname, i4 mmrecl, bool report, Chars err);

// The part of a seven-dimensional array that is written.
struct RealArrayPart {
  std::span<const float> array;
  i4 dim[7];
  i4 first[7];
  i4 size[7];
};

// The labelling of an "RE" array as PUT7RE takes it. When eltrd_given is
// true, the names of the "e" arguments are ELTRD (in argument order) and ELAD
// is written unchanged without being looked up in ELNAM: the array copier
// passes the names and positions it read from the old file this way.
struct RealArrayLabels {
  bool aconly = false;
  i4 acdim = 0;
  std::string_view coefnm;
  bool elstor = false;
  i4 ddset = 0;
  CharArrayRef setnam;
  CharArrayRef stelst;
  std::span<const i4> elad;
  std::span<const i4> elstrt;
  i4 dimel = 0;
  CharArrayRef elnam;
  bool eltrd_given = false;
  CharArrayRef eltrd;
};

// PUT7RE's writer (its trace lines name PUT7RE).
void write_real_array(i4 unit, std::string_view header, const RealArrayPart& part, bool labeld,
                      const RealArrayLabels& labels, std::string_view lname, i4 mmrecl,
                      bool report, Chars err);

}  // namespace kel
