// The two files of the translation of the extra statements: the extra
// statement file (".exs"), an unformatted file of statement record groups
// that the passes read, and the information file (".inx"), which receives
// every parse message and lives only while the statements are translated.
// Both are named after the Command file (its name less ".cmf"), or take a
// temporary name when that would name one of the run's input files.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

// Opens both files: the extra statement file on a new unit exsun, the
// information file on infun (already taken); semantic checks on and no
// error so far. "E-Unable to open EXS file" or "E-Unable to open INF file"
// when one cannot be opened.
void QGPEBG(i4& exsun, bool& exsopen, i4 infun, bool& infopen, Chars err);

// Deletes the information file. After a translation without errors, ends
// the extra statement file with "    dn" and rewinds it when a group was
// written (exsact); else the run stops with "E-Errors found in \"extra\"
// statements on Command file".
void QGPEND(i4 exsun, bool exsact, i4 infun, bool& infopen, Chars err);

}  // namespace kel
