// The generated program's table of the 90 Command-file statements it accepts,
// and the reading of the Command file against it.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 MSCMD = 90;  // prototype commands in the table
inline constexpr i4 kMethodPathSwitch = 130;  // debug switch that lets "method = path ;" through

// Reads the Command file open on cmfun against the table: counting only
// (NUMCM statements, the characters needed left in CMST(1)) when count_only,
// else storing every statement. On the storing reading a bad statement ends
// the run with "E-Error in command file input".
void QGRCMF(i4 cmfun, i4 mmcmch, std::string_view mmcmch_name, std::span<char> cmch, i4 mmcm,
            std::string_view mmcm_name, std::span<i4> cmst, std::span<i4> cmen, i4& numcm, bool count_only,
            i4 ndebug, std::span<const bool> debug, Chars err);

}  // namespace kel
