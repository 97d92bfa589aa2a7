// Small services on file names: extensions, quotes, suffixes, lengths, and
// showing the name of the file open on a unit.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Whether sub occurs in text; pos is the start of its last occurrence (0 when none).
void KLFPLC(std::string_view text, std::string_view sub, bool& found, i4& pos, Chars err);
// newfn := oldfn with everything from its last "." replaced by newext.
void KLCFE(std::string_view oldfn, std::string_view newext, Chars newfn, Chars err);
// Removes enclosing double quotes from str.
void KLOMQ(Chars str, Chars err);
// Removes enclosing double quotes and then the suffix (case ignored) from name.
void KLOMSF(Chars name, std::string_view suffix, Chars err);
// Position of the last non-blank character of name, 1 for an all-blank name.
// Called with an error text, it gives the position it gave last.
i4 NLFNAM(std::string_view name, i4 maxlen, Chars err);
// For tests: NLFNAM has given nothing yet (0), as the process starts.
void reset_name_length();
// The root of the Auxiliary files beside the program: its path less a last
// ".exe" (case ignored), else the whole path.
std::string_view auxiliary_root(std::string_view program_path);
// Writes text and the quoted name of the file open on lunit to outunit
// (0: the terminal and the log file).
void KLIEFN(i4 outunit, i4 lunit, std::string_view text, Chars err);
// The same for a file known by its name (one closed already).
void tell_file_name(i4 outunit, std::string_view name, std::string_view text, Chars err);

}  // namespace kel
