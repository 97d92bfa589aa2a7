// The four file-type words of the openers and the Creation Information:
// "header", "formatted", "unformatted", "print", compared with case ignored
// at the word's exact length ("header " with a trailing blank is none).
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

enum class FileType { None, Header, Formatted, Unformatted, Print };

// The type a word names, or None; err is set only when the comparison fails.
FileType file_type_of(std::string_view word, Chars err);

}  // namespace kel
