// Reading whole real arrays of up to seven dimensions ("RE", "RL", and "2R"
// taken as seven dimensions) at a header, with their labelling.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Reads the array at HEADER into ARRAY's part from (FIRST1, ..., FIRST7) of
// the expected sizes SIZE1..SIZE7, going through WORK from IWORK when the
// stored sizes differ from them only by sizes of 1. With READSE the
// labelling is returned: the set information and, in RDSTEL, the names.
void FGR7CE(i4 unit, std::string_view header, std::span<float> array,
            i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7,
            i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
            i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7,
            bool report, Chars lname, bool readse, bool& aconly, i4& acdim, Chars coefnm,
            bool& elstor, i4 ddset, CharArrayRef setnam, std::span<i4> samest,
            CharArrayRef rdelst, std::span<i4> elad, std::span<i4> elstrt, i4 mmrdel,
            std::string_view mmrdnm, CharArrayRef rdstel, i4 dwork, std::span<float> work,
            i4 iwork, Chars err);

// FGR7CE without the labelling.
void FGTR7C(i4 unit, std::string_view header, std::span<float> array,
            i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7,
            i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
            i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7,
            bool report, Chars lname, i4 dwork, std::span<float> work, i4 iwork, Chars err);

// Reads the array at HEADER into WORK from IWORK and returns its seven sizes
// in DIMS (MXDIM entries, at least 7): GRVDET, then GRVDEB.
void GRVADE(i4 unit, std::string_view header, std::span<float> work, i4 dwork,
            std::string_view dwname, i4 iwork, std::span<i4> dims, i4 mxdim, Chars lname,
            bool readse, bool& aconly, i4& acdim, Chars coefnm, bool& elstor, i4 ddset,
            CharArrayRef setnam, std::span<i4> samest, CharArrayRef rdelst,
            std::span<i4> elad, std::span<i4> elstrt, i4 mmrdel, std::string_view mmrdnm,
            CharArrayRef rdstel, bool report, Chars err);

// First half of GRVADE: finds the header, reads the description record and
// the set information record; leaves the file before the element names.
void GRVDET(i4 unit, std::string_view header, std::span<i4> dims, i4 mxdim, Chars lname,
            bool readse, bool& aconly, i4& acdim, Chars coefnm, bool& elstor, i4 ddset,
            CharArrayRef setnam, std::span<i4> samest, CharArrayRef rdelst,
            std::span<i4> elad, Chars dtype, Chars stmeth, i4& nellst, i4& neltrd,
            CharArrayRef eltrd, i4& tpstel, Chars err);

// Second half of GRVADE: the element names, then the values into WORK.
void GRVDEB(i4 unit, std::string_view header, std::span<float> work, i4 dwork,
            std::string_view dwname, i4 iwork, std::span<const i4> dims, i4 mxdim,
            bool readse, i4 acdim, bool elstor, i4 ddset, CharArrayRef setnam,
            std::span<i4> samest, CharArrayRef rdelst, std::span<i4> elad,
            std::span<i4> elstrt, i4 mmrdel, std::string_view mmrdnm, CharArrayRef rdstel,
            bool report, std::string_view dtype, std::string_view stmeth, i4 nellst,
            i4 neltrd, CharArrayRef eltrd, i4 tpstel, Chars err);

}  // namespace kel
