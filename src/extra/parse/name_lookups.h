// Lookups of the names a statement parser has just read: a set by its name,
// whether a name is a coefficient or a variable, and the index of a new
// quantifier. Names are compared with case ignored; a name longer than the
// table's names is never found.
#pragma once

#include <span>
#include <string_view>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

// The set named name among STNM(1..numst): setno, else 0 with the semantic
// error " Unknown set." at pos (messages to the terminal and unit). With
// record on, list(at) := the set number or -1.
void QBSMST(std::string_view name, i4 pos, i4 mmnst, i4 numst, CharArrayRef stnm, bool record, i4 cap, i4 at,
            std::span<i4> list, i4 unit, i4& setno, const StatementSource& src, Chars err);

// Kind "c" and the coefficient's number, or "v" and the variable's, or blank
// and 0 with found false. Nothing is reported.
void QBSMCV(std::string_view name, bool& found, Chars kind, i4& number, i4 mmncs, i4 numcs, CharArrayRef csnm,
            i4 mmnvr, i4 numvr, CharArrayRef vrnm, Chars err);

// Takes the index name (its first len characters) of a new quantifier:
// checks it (a letter first, at most 12 characters, not already active in
// the statement), enters it in the statement's index table (mminsk, tpinsk,
// ids, names) and gives it its identifier, its place in the index-name table
// of the whole translation (mmnin, nin, innames). When either table is
// full the index is refused as a semantic error and id stays 0: the caller
// gives up the statement.
void QBSMIX(std::string_view name, i4 len, i4 pos, i4& id, i4 mmnin, i4& nin, CharArrayRef innames, i4 mminsk,
            i4& tpinsk, std::span<i4> ids, CharArrayRef names, const StatementSource& src, Chars err);

}  // namespace kel
