/*
 * Maps a file-type word to its FileType through word_value, giving FileType::None when no word
 * matches or the comparison fails.
 */
#include "services/file_type_words.h"

namespace kel {

FileType file_type_of(std::string_view word, Chars err) {
  // The four words differ, so at most one can match and their order does not matter.
  static constexpr std::pair<std::string_view, FileType> kWords[] = {{"header", FileType::Header},
                                                                     {"formatted", FileType::Formatted},
                                                                     {"unformatted", FileType::Unformatted},
                                                                     {"print", FileType::Print}};
  return word_value(word, kWords, err);
}

}  // namespace kel
