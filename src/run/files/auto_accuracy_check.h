// The run settings that automatic accuracy cannot be combined with.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Refuses Newton's method, any low-memory option (CWK, EWK, memory option and
// the third switch, which nothing sets), no final updates (DOUD off) and an
// SSL or SUP letter other than "n", in that order; the first refusal ends it.
// usoebc and termsw are not read.
void QGCAA(bool nwt, bool cwk, bool arg3, bool ewk, bool memopt, bool usoebc, bool termsw, bool DOUD,
           std::string_view ssl, std::string_view sup, Chars err);

}  // namespace kel
