/*
 * Reads a menu selection in lower case, classifies it by its first character, and takes the
 * three-letter option code from it.
 */
#include "run/options/selection.h"

#include <algorithm>

#include "services/answers.h"
#include "services/conversions.h"
#include "services/message_formatter.h"

namespace kel {

void read_selection(std::string_view prompt, Chars selection, Chars err) {
  KLTO(prompt, err);
  if (!err.is_error()) KLINCS(selection, err);
  if (!err.is_error()) QBTRCS(selection, "LOWER", err);
}

SelectionKind selection_kind(std::string_view selection) {
  // A blank line is caught before selection[0] is read, so it can never be a redraw, help or
  // deselect.
  if (len_trim(selection) == 0) return SelectionKind::End;
  switch (selection[0]) {
    case '/':
      return SelectionKind::Redraw;
    case '?':
      return SelectionKind::Help;
    case '-':
      return SelectionKind::Deselect;
    default:
      return SelectionKind::Select;
  }
}

Text<3> option_code(std::string_view selection) {
  // For "-nwe now" from is 1 and the code is "nwe". For a lone "-", from equals the size, so the
  // code is empty.
  const std::size_t from = !selection.empty() && selection[0] == '-' ? 1 : 0;
  return Text<3>(selection.substr(std::min(from, selection.size()), 3));
}

}  // namespace kel
