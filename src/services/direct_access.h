// Direct-access files: opening them and moving one character record.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Opens a direct-access file; status "old"/"new", form
// "formatted"/"unformatted" (case ignored, exact length). Record length: nch
// (formatted) or nch + 4 * (na + nb) bytes (unformatted).
void OPDPFN(i4 lunit, std::string_view name, std::string_view status, std::string_view form, i4 nch,
            i4 na, i4 nb, bool& opened, Chars err);
void OPDIR(i4 lunit, std::string_view name, std::string_view status, std::string_view form, i4 nch,
           i4 na, i4 nb, bool& opened, Chars err);
// Explains an open that failed for want of file handles.
void OPNOFH(std::string_view name, i4 lused, i4 ios, Chars err);
// Reads record recno into chrec / writes chrec as record recno.
void QBGTRC(i4 lunit, i4 recno, Chars chrec, Chars err);
void QBPTRC(i4 lunit, i4 recno, std::string_view chrec, Chars err);

}  // namespace kel
