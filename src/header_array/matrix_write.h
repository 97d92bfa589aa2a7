// Writing integer ("2I") and real ("2R") matrices to Header Array files.
//
// A 2I/2R data record holds four blanks, the records still to come, the rows
// and columns of the array, the first and last row and column it holds, then
// those values column by column: at most mmrl - 9 values a record.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// An nrows x ncols integer matrix held column by column in ivec from start.
void PUTIV(i4 unit, std::string_view header, std::span<const i4> ivec, i4 nvec, i4 start, i4 nrows, i4 ncols,
           std::string_view lname, Chars err);
// The same for a real matrix.
void PUTRV(i4 unit, std::string_view header, std::span<const float> rvec, i4 nvec, i4 start, i4 nrows, i4 ncols,
           std::string_view lname, Chars err);
// The part of imat (dim1 x dim2, column-major) from (row1, col1), nrows x ncols.
void PUTIS(i4 unit, std::string_view header, std::span<const i4> imat, i4 dim1, i4 dim2, i4 row1, i4 col1,
           i4 nrows, i4 ncols, std::string_view lname, Chars err);
// PUTIS from row 1 and column 1.
void PUTIM(i4 unit, std::string_view header, std::span<const i4> imat, i4 dim1, i4 dim2, i4 nrows, i4 ncols,
           std::string_view lname, Chars err);

// Data-record writers of one array at the current position.
void XW1I2B(i4 unit, i4 nvec, std::span<const i4> ivec, i4 start, i4 nrows, i4 ncols, i4 mmrl,
            std::string_view lead, Chars err);
void XW1R2B(i4 unit, i4 nvec, std::span<const float> rvec, i4 start, i4 nrows, i4 ncols, i4 mmrl,
            std::string_view lead, Chars err);
void XW2I2B(i4 unit, i4 dim1, i4 dim2, std::span<const i4> imat, i4 row1, i4 col1, i4 nrows, i4 ncols, i4 mmrl,
            std::string_view lead, Chars err);

}  // namespace kel
