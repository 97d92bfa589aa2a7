// Check-on-read: reading a real array at a header of a Header Array file with
// its set and element labelling, and comparing that labelling with what the
// model expects of the coefficient.
//
// The four check letters: 1 sets and the number of arguments, 2 element
// names, 3 the coefficient name ("n" no test, "f" fatal, other letters a
// warning; letter 1 "w" also warns of a set unknown to the model), 4 "y" for
// an exact comparison. "nnnn" reads without the labelling and checks nothing.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Reads the array at HEADER into DEST (declared DIM1..DIM7) from FIRST1..7,
// of the sizes SIZE1..7 on the file, through FGR7CE with the labelling when
// LETTERS differ from "nnnn", then checks it (QGCSE). A warning text
// ("W-...") is returned without a trace and the values stay.
void QGGR7C(i4 unit, std::string_view header, std::span<float> dest,
            i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7,
            i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
            i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7,
            i4 report, Chars lname, i4 dwork, std::span<float> work, i4 iwork,
            std::string_view letters, std::string_view coefnm, i4 nm, std::span<const i4> sets,
            std::span<const i4> elnums, i4 mmnst, i4 numst, CharArrayRef stnm, std::span<const i4> ssz,
            CharArrayRef stelst, std::span<const i4> elad, i4 mmel, CharArrayRef stel, i4 mmrdel,
            CharArrayRef rdstel, Chars err);

// Reads the array at HEADER whole into WORK from IWORK through GRVADE, its
// sizes into DIMS (MXDIM entries), then checks it as QGGR7C does.
void QGGTRV(i4 unit, std::string_view header, std::span<float> work, i4 dwork, std::string_view dwname, i4 iwork,
            std::span<i4> dims, i4 mxdim, Chars lname, i4 report,
            std::string_view letters, std::string_view coefnm, i4 nm, std::span<const i4> sets,
            std::span<const i4> elnums, i4 mmnst, i4 numst, CharArrayRef stnm, std::span<const i4> ssz,
            CharArrayRef stelst, std::span<const i4> elad, i4 mmel, CharArrayRef stel, i4 mmrdel,
            CharArrayRef rdstel, Chars err);

// The comparison. The file's side: its two logicals (ACONLY and ELSTOR of the
// set information record), NF arguments with their set names, first-occurrence
// indexes, codes ("k", "e", "u"), element positions and starts in the list of
// element names (NRDEL entries). RESULT is false when a test fired; the error
// text is then "E:Check-on-read fatal error" or the warning
// "W-Check-on-read warning (see KLD-3, section 4.4)". A name taken from a
// position outside the file's list counts as a difference.
void QGCSE(std::string_view letters, std::string_view header, std::string_view coefnm, i4 nm,
           std::span<const i4> sets, std::span<const i4> elnums, i4 mmnst, i4 numst, CharArrayRef stnm,
           std::span<const i4> ssz, CharArrayRef stelst, std::span<const i4> elad, i4 mmel, CharArrayRef stel,
           bool aconly, i4 nf, std::string_view fcoefnm, bool elstor, CharArrayRef fsetnam,
           std::span<const i4> samest, CharArrayRef codes, std::span<const i4> felpos,
           std::span<const i4> elstrt, i4 nrdel, CharArrayRef rdstel, bool& result, Chars err);

}  // namespace kel
