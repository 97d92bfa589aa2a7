#include "services/file_type_words.h"

#include <utility>

#include "services/conversions.h"

namespace kel {

FileType file_type_of(std::string_view word, Chars err) {
  static constexpr std::pair<std::string_view, FileType> kWords[] = {{"header", FileType::Header},
                                                                      {"formatted", FileType::Formatted},
                                                                      {"unformatted", FileType::Unformatted},
                                                                      {"print", FileType::Print}};
  FileType type = FileType::None;
  for (const auto& [w, t] : kWords) {
    bool eq = false;
    ICCHEQ(word, w, eq, err);
    if (err.is_error()) return FileType::None;
    if (eq) type = t;
  }
  return type;
}

}  // namespace kel
