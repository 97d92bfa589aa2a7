// Words of the openers and the Creation Information, compared with case
// ignored at the word's exact length ("header " with a trailing blank is
// none of them): the four file-type words "header", "formatted",
// "unformatted" and "print", and any other small table of words.
#pragma once

#include <string_view>
#include <utility>

#include "platform/fixed_text.h"
#include "services/conversions.h"

namespace kel {

// The value of the candidate that word names, or E::None; err is set only
// when the comparison itself fails.
template <class E, std::size_t N>
E word_value(std::string_view word, const std::pair<std::string_view, E> (&candidates)[N], Chars err) {
  E value = E::None;
  for (const auto& [w, v] : candidates) {
    bool eq = false;
    ICCHEQ(word, w, eq, err);
    if (err.is_error()) return E::None;
    if (eq) value = v;
  }
  return value;
}

enum class FileType { None, Header, Formatted, Unformatted, Print };

FileType file_type_of(std::string_view word, Chars err);

}  // namespace kel
