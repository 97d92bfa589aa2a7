// Data records of real arrays of up to seven dimensions ("RE" and "RL").
//
// After the description record (and, for "RE", the labelling) an array's
// values follow as a dimensions record, then, block by block, a bounds record
// and a values record. Every record begins with the leading text and the
// number of data records still to come, counting itself. On a direct-access
// file of the statement engine the same content has no leading text and each
// block's bounds and values share one record.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes the data records of ARRAY(FIRST1..FIRST1+SIZE1-1, ..., FIRST7..),
// ARRAY declared (DIM1, ..., DIM7), first index fastest. ACCESS "seq" writes
// at the current position, each record beginning with LEAD; "dir" writes from
// record IREC on. MMRECL is the record budget in 4-byte words.
void WR7RM(i4 unit, std::string_view access, std::string_view lead, i4 irec,
           i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7,
           std::span<const float> array,
           i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
           i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7,
           i4 mmrecl, Chars err);

// Reads the data records of one array into ARRAY from (FIRST1, ..., FIRST7);
// FSIZE1..FSIZE7 receive the sizes of the dimensions record.
void RD7RM(i4 unit, std::string_view access, std::string_view lead, i4 irec,
           i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7,
           std::span<float> array,
           i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
           i4& fsize1, i4& fsize2, i4& fsize3, i4& fsize4, i4& fsize5, i4& fsize6, i4& fsize7,
           Chars err);

// Reads the data records of one array from a sequential file into WORK from
// position IWORK, the whole array first index fastest.
void RD7RB1(i4 unit, std::string_view lead, i4 dwork, std::span<float> work, i4 iwork,
            i4& fsize1, i4& fsize2, i4& fsize3, i4& fsize4, i4& fsize5, i4& fsize6, i4& fsize7,
            Chars err);

// RD7RM on a direct-access file from record IREC; the sizes found must be
// SIZE1..SIZE7.
void R7RDC(i4 unit, i4 irec,
           i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7,
           std::span<float> array,
           i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
           i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7,
           Chars err);

}  // namespace kel
