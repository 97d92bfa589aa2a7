// A projection mapping: from a product set of A and B (A varying fastest)
// onto one of its factors, each element of the product mapped to the number
// of its element in the target set.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Reads the mapping's "pm" record group from UNIT (caller "qg": the kind
// record, a record not used, then the numbers; "dx": the numbers alone).
// When COMPUTE is set, announces the mapping, puts its values into ICMEM
// ("qg": from position 1, then into the coefficient's storage by SSRITC;
// "dx": from the coefficient's CSPOS).
void QGPMP(std::string_view CALLER, i4 UNIT, bool COMPUTE, i4 CSNO, i4 MMNCS, std::span<const i4> CSPOS, i4 MMNST,
           std::span<const i4> SSZ, CharArrayRef STNM, i4 DRCMEM, std::span<float> RCMEM, i4 DICMEM,
           std::span<i4> ICMEM, Chars err);

}  // namespace kel
