// Creation Information: who made a file, under which release, and when.
//
// Every new file gets it right after it is opened (WRCREF); an old file's is
// read back, and echoed when asked, as the file is opened (RCREPW). The forms
// by file type:
//   "header"       the "1C" arrays "XXCR" (program name, release) and "XXCD"
//                  (creation stamp), long name "CREATION INFORMATION";
//   "unformatted"  a record "CREI" and a 214-byte record: four blanks and the
//                  three 70-character texts (an older 144-byte form without
//                  the stamp is read too);
//   "formatted"    the lines "CREI", the program name and the release text;
//   "print"        " !" comment lines, never read back.
// RELINF gives the release text and ECHPRV prints the start-up banner.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The release text, 41 characters.
inline constexpr std::string_view kReleaseText = "<KALIDOR  Release 8.0-001   October 2003>";
inline constexpr i4 kReleaseNumber = 80001;

// Writes the Creation Information of a newly opened file at its current position.
void WRCREF(i4 unit, std::string_view progname, std::string_view filetype, Chars err);
// Rewinds the file, reads its Creation Information when present and, when
// echo is true, echoes it with destination "u" and echo_unit (0: the terminal).
// A file without Creation Information is rewound again (no failure).
void RCREPW(i4 unit, std::string_view filetype, bool echo, i4 echo_unit, Chars err);
// The release text, cut or blank-padded; records the release number in the run state.
void RELINF(Chars release, Chars err);
// The start-up banner: the program name and the release, on the terminal.
void ECHPRV(std::string_view progname, Chars err);

}  // namespace kel
