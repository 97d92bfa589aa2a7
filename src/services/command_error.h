// Showing an error in a stored Command-file statement: the statement (or a
// 76-character window of it), a "?" under the place of the error, and the
// kind of error with the statement's and the character's number.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// kind "sy" (Syntax) or "sm" (Semantic); pos is a position in CMCH.
// Only reports: the caller sets its own error text afterwards.
void CMSEP(std::string_view kind, i4 mmcm, i4 n, std::span<const i4> cmst, std::span<const i4> cmen, i4 mmcmch,
           i4 pos, std::span<const char> cmch, Chars err);

}  // namespace kel
