/*
 * Matches codes to help blocks, and lays one block out on the shared help page before writing it
 * to the terminal.
 */
#include "run/options/help_blocks.h"

#include <algorithm>
#include <string>

#include "services/message_formatter.h"
#include "services/options_help.h"

namespace kel {

bool selects(const HelpBlock& block, std::string_view code) {
  return std::any_of(block.codes.begin(), block.codes.end(), [&](std::string_view c) { return text_eq(code, c); });
}

void show_help_block(const HelpBlock& block, CharArrayRef page, i4 all, i4& stop, Chars err) {
  KLBHM(block.heading, block.title, kHelpLineWidth, page, err);
  if (err.is_error()) return;
  i4 line = 3;
  std::string indented;
  for (const std::string_view text : block.text) {
    if (line == kHelpPageLines) break;
    indented.assign(10, ' ').append(text);
    page(static_cast<std::size_t>(++line)).assign(indented);
  }
  KLTOAC("t", 0, kHelpPageLines, page, 1, line, err);
  if (err.is_error()) return;
  stop = 1;
  if (all != 0) KLBBM(stop, err);
}

}  // namespace kel
