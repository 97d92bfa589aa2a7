// Names for temporary files in the current directory.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// A name klxx1<suffix> .. klx99<suffix> of a file that does not exist yet.
void KLTMPN(std::string_view suffix, Chars name, Chars err);
// As KLTMPN, passing over a candidate equal to avoid (case ignored).
void KLTMN2(std::string_view suffix, std::string_view avoid, Chars name, Chars err);

// The name of a scratch file that the run names after its Command file:
// the Command file's name less ".cmf" (any case) with suffix. When there is
// no such Command file, or when that name is one of the run's input files
// (or does not fit name), a temporary name with suffix instead (KLTMPN).
void scratch_file_name(std::string_view suffix, Chars name, Chars err);

}  // namespace kel
