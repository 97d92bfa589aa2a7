// Growth of the stores that statements fill: STEL ("MMEL"), RCMEM
// ("DRCMEM"), ICMEM ("DICMEM") and SSMP ("DSSMP").
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Grows the store named dname to max((3 x curval) / 2, need) entries when
// need exceeds curval, keeping its entries; curval is the store's own size
// variable and holds the new size on return.
void QGINCP(i4 need, i4& curval, std::string_view dname, Chars err);

}  // namespace kel
