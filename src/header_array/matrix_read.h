// Reading integer ("2I") and real ("2R") matrices from Header Array files.
// The record readers take any split of an array into rectangular blocks whose
// values add up, and never store outside the caller's array.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Reads the 2I array at header, which must be nrows x ncols, into the block
// of imat (dim1 x dim2, column-major) from (row1, col1).
void GETISC(i4 unit, std::string_view header, std::span<i4> imat, i4 dim1, i4 dim2, i4 row1, i4 col1, i4 nrows,
            i4 ncols, Chars lname, Chars err);
// GETISC from row 1 and column 1.
void GETIMC(i4 unit, std::string_view header, std::span<i4> imat, i4 dim1, i4 dim2, i4 nrows, i4 ncols,
            Chars lname, Chars err);
// Reads the 2I array at header into ivec from start, column by column, and
// gives its sizes.
void GETIVN(i4 unit, std::string_view header, std::span<i4> ivec, i4 nvec, i4 start, i4& nrows, i4& ncols,
            Chars lname, Chars err);

// Data-record readers of one array from the current position; nrows and ncols
// are set from the first record.
void XR2I1B(i4 unit, i4 nvec, std::span<i4> ivec, i4 start, i4& nrows, i4& ncols, std::string_view lead,
            Chars leadrd, Chars err);
void XR2R1B(i4 unit, i4 nvec, std::span<float> rvec, i4 start, i4& nrows, i4& ncols, std::string_view lead,
            Chars leadrd, Chars err);
void XR2I2B(i4 unit, i4 dim1, i4 dim2, std::span<i4> imat, i4 row1, i4 col1, i4& nrows, i4& ncols,
            std::string_view lead, Chars leadrd, Chars err);
void XR2R2B(i4 unit, i4 dim1, i4 dim2, std::span<float> rmat, i4 row1, i4 col1, i4& nrows, i4& ncols,
            std::string_view lead, Chars leadrd, Chars err);

}  // namespace kel
