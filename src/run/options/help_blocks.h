// The help blocks of the options screens: a three-line heading with the
// option code and a title, then the block's text lines, each written after a
// 10-blank indent on a help page of 24 lines of 79 characters.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kHelpPageLines = 24;
inline constexpr i4 kHelpLineWidth = 79;

struct HelpBlock {
  std::initializer_list<std::string_view> codes;  // the option codes that select it (lower case)
  std::string_view heading;                       // the code shown in the heading
  std::string_view title;
  std::initializer_list<std::string_view> text;   // lines 4 on; "" is a blank line
};

// True when code (3 characters, blank-padded) selects the block.
bool selects(const HelpBlock& block, std::string_view code);

// Lays the block out on page (lines 1 to 3 + its text lines, each written
// afresh) and writes those lines to the terminal. Then, when all the helps
// are shown (all nonzero), the pager sets stop from the user's answer;
// otherwise stop := 1.
void show_help_block(const HelpBlock& block, CharArrayRef page, i4 all, i4& stop, Chars err);

}  // namespace kel
