// The element names of the sets while extra statements are translated: the
// records of the element scratch file (record p: store position p), or the
// element store in memory when no scratch file is open.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

// The 12-character name at store position p; a failed read or a position
// outside the store sets err (the caller adds its trace line).
void element_at(i4 elun, i4 mmstel, CharArrayRef stel, i4 p, Chars name, Chars err);

}  // namespace kel
