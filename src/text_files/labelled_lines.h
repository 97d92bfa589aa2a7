// Pieces shared by the writers of labelled value lines on text files: the
// element names their labels take, and the way a line reaches the terminal
// (as built) or a file (behind one blank).
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Element names of the set tables: the set's names are known when its
// number is 1 or more, the sets are given and its code is "k".
struct ElementNames {
  i4 nsets;
  CharArrayRef setcod;
  std::span<const i4> setpos;
  i4 nnames;
  CharArrayRef elnams;

  bool known(bool setsgv, i4 set) const;
  // Position in the element names of the set's first element, less one.
  i4 offset(i4 set) const;
  // The name at position at, or the internal error "E-Unexpected element
  // position" traced under routine (false).
  bool name(i4 at, std::string_view& out, std::string_view routine, Chars err) const;
};

// Writes one line by destination letter ("t" the terminal, "f" the unit, "b"
// both, "u" the terminal for unit 0 and else the unit): to the terminal as
// built, to a file behind one blank (the buffer's first 79 characters). An
// empty line is the one-blank message.
bool put_line(char dest, i4 unit, std::string_view line, std::string_view routine, Chars err);

}  // namespace kel
