// The records every array of a Header Array file has in common: the check of
// a header and long name before anything is written, and the reading of the
// description record that follows a header record.
//
// A description record holds four blanks, the data type (2), the storage
// method (4), the long name (70), the number of dimensions and the dimensions:
// 84 + 4 x NDIM bytes.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Checks a header (exactly 4 characters, not all blank) and gives the long
// name blank-padded or cut to 70 characters in ndname; a cut long name is a
// counted warning "W-Long name truncated".
void CKHLN(std::string_view header, std::string_view lname, Chars ndname, Chars err);

// Reads the description record at the current position of unit and checks
// it for its data type. dims receives the first min(ndim, mxdim) dimensions.
void RDR2HA(i4 unit, Chars dtype, Chars stmeth, i4 mxdim, i4& ndim, std::span<i4> dims, Chars lname, Chars err);

}  // namespace kel
