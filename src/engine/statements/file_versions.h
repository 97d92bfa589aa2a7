// Moving the read and write units between the version slots of the logical
// data files.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Closes the file open on unit (current, 0 when none; a new Header Array file
// through CLNWHF when action "w" finds curform "h") and opens fname, version
// slot of logical file newfile: action "r" to read from its start, "w" to
// write after what it holds; form "h" Header Array or "t" text of record
// length recl. afs is MMNFL x 9, first index fastest.
void QGCOFL(std::string_view fname, i4 unit, i4& current, std::string_view curform, std::string_view action,
            std::string_view form, i4 newfile, i4 slot, i4 mmnfl, CharArrayRef afs, i4 recl, Chars err);

// Moves the reading unit rdun to logical file lfno's version in slot rdfsno
// (form "h" or "t") unless lfno is already open on it (lfnord): QGCFN, then
// QGCOFL. A failure is traced by the callee only.
void open_for_reading(i4 lfno, i4& lfnord, i4 rdfsno, i4 mmnfl, CharArrayRef afn, CharArrayRef afs, i4 rdun,
                      std::string_view form, Chars err);

// Moves the writing unit wrun to logical file lfno's version in slot wrfsno
// (form "h" or "t", record length recl for "t"), to write after what it
// holds, unless lfno is already open on it (lfnowr); lffowr becomes the form.
// A failure is traced by the callee only.
void open_for_writing(i4 lfno, i4& lfnowr, Chars lffowr, i4 wrfsno, i4 mmnfl, CharArrayRef afn, CharArrayRef afs,
                      i4 wrun, std::string_view form, i4 recl, Chars err);

}  // namespace kel
