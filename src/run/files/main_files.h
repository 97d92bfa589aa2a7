// The main files of a run: their open flags at the program's start, and the
// new Equations file asked for at the terminal.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Clears words 1 to 29 of QGLG1 (word 30 is left alone).
void QGIPFL();

// Asks for the name (without suffix) of a new Equations file, opens it on
// unit with the suffix added, and asks for the model's name, version number
// and identifier.
void QBOPEQ(i4 unit, std::string_view suffix, Chars name, i4& namelen, Chars model, i4& version, Chars ident,
            Chars err);

}  // namespace kel
