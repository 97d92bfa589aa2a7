// Names for temporary files in the current directory.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// A name klxx1<suffix> .. klx99<suffix> of a file that does not exist yet.
void KLTMPN(std::string_view suffix, Chars name, Chars err);
// As KLTMPN, passing over a candidate equal to avoid (case ignored).
void KLTMN2(std::string_view suffix, std::string_view avoid, Chars name, Chars err);

}  // namespace kel
