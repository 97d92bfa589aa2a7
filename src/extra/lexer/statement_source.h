// The extra statement being parsed, as every lexer, reporter and parser
// routine takes it: the Command file in memory, the statement's number and
// the position of its last character (its ";").
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

struct StatementSource {
  i4 mmcm = 0;                    // size of the statement arrays
  std::span<const i4> cmst{};     // each statement's first position (negative: passed over)
  std::span<const i4> cmen{};     // each statement's last position
  i4 number = 0;                  // the statement's number
  i4 mmcmch = 0;                  // size of the character array
  std::span<const char> cmch{};   // the Command file's characters, positions from 1
  i4 endpos = 0;                  // position of the statement's last character
  bool extras = true;             // array mode: the statement is held in the Command-file store
};

}  // namespace kel
