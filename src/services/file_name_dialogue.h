// Getting a file's name from the user (or the caller, or a default the user
// accepts with a carriage return), completing it with a suffix, and opening
// the file through OPSFPN; in recovery mode a file that does not open is
// asked for again. OPFLPN opens a file whose full name is known, without any
// dialogue.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// given: the name is namexs (no prompt); addsuf: suffix is added; hasdef:
// defnm (without the suffix) is offered as the default; recl/acrec as for
// OPSFPN; name receives the full name and lusnam its used length; essential:
// a file that cannot be opened ends the run.
void OPSFL(i4 lunit, i4 given, std::string_view namexs, std::string_view status, std::string_view type, i4 addsuf,
           std::string_view suffix, i4 hasdef, std::string_view defnm, i4 recl, i4& acrec, Chars name, i4& lusnam,
           i4 essential, bool& opened, Chars err);

// Asks for the name; the suffix is added.
void OPAPPS(i4 lunit, std::string_view status, std::string_view type, std::string_view suffix, Chars name, bool& opened,
            Chars err);
// Asks for the full name, suffix included.
void OPFILE(i4 lunit, std::string_view status, std::string_view type, Chars name, bool& opened, Chars err);
// The name is given; the suffix is added.
void OPFLPS(i4 lunit, std::string_view status, std::string_view type, std::string_view namexs, std::string_view suffix,
            Chars name, bool& opened, Chars err);
// Asks for the name, offering defnm as the default.
void OPSFOD(i4 lunit, std::string_view defnm, std::string_view status, std::string_view type, i4 addsuf,
            std::string_view suffix, Chars name, bool& opened, Chars err);
// Opens the file of that complete name; no prompt, no retry.
void OPFLPN(i4 lunit, std::string_view name, std::string_view status, std::string_view type, bool& opened, Chars err);

}  // namespace kel
