// Element names of a product set: for each element j of the second set and
// within it each element i of the first, "part of i" + "_" + "part of j",
// 12 characters at most, shortened by a fixed rule when the two sets' longest
// names do not fit together.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Forms and stores the names, in STEL (unit 0) or as the records of the same
// numbers of the element scratch file (UNIT). OK is false when a name equals
// an earlier one; EL1, EL2, N1, N2 then name the first such pair.
void QGELPR(i4 unit, i4 mmel, CharArrayRef stel, std::string_view set1, std::string_view set2,
            std::string_view setp, i4 elad1, i4 elad2, i4 eladp, i4 size1, i4 size2, bool& ok, Chars el1,
            Chars el2, i4& n1, i4& n2, Chars err);

}  // namespace kel
