// The token list: a statement held as a sequence of tokens, each a two-letter
// type with an integer or a character value, stored as one or more records of
// 4 characters in a list of MMREC records in memory. The first record of a
// token begins with its one-letter code, each continuation record with "*".
//
// Integer values are their decimal text: 1 to 3 characters in one record,
// 4 to 6 in two (code, two characters and "*"; then four characters).
// Character values take (length - 1) / 3 + 1 records of 3 characters; an
// operator name takes one record, the code "X" standing for a name of more
// than 3 characters that the reader restores from its first 3.
// The list on a file (unit not 0) is not part of this program.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Encodes one token from record start on; nrec: the records it takes. With
// countonly the count is returned and nothing is written.
void QBTTK0(i4 unit, i4 mmrec, std::string_view name, CharArrayRef list, i4 start, std::string_view tktpe,
            i4 tkint, std::string_view tkcha2, i4& nrec, bool countonly, Chars err);
// Puts a token: a list named "MMREC" through QBTTK0, any other through QBTTK9.
void QBTTK(i4 unit, i4 mmrec, std::string_view name, CharArrayRef list, i4 start, std::string_view tktpe, i4 tkint,
           std::string_view tkcha2, i4& nrec, Chars err);
// Puts a token through QBTTK0 whatever the list's name.
void QBTTK1(i4 unit, i4 mmrec, std::string_view name, CharArrayRef list, i4 start, std::string_view tktpe, i4 tkint,
            std::string_view tkcha2, i4& nrec, Chars err);
// Puts an index token: "in" (or "i*") for offset 0, else "jn" (or "j*") and "os".
void QBTIO(i4 unit, i4 mmrec, std::string_view name, CharArrayRef list, i4 start, bool starred, i4 id, i4 offset,
           i4& nrec, Chars err);

// Reads the token at pos, reading no record beyond maxpos: its type, integer
// value, operator name, offset ("jn", "j*" and "np" come back as "in", "i*"
// and "mp" with their offset), character value and length; next is the
// position after it.
void QBNXPT(i4 unit, i4 mmrec, CharArrayRef list, i4 pos, i4 maxpos, i4& next, Chars tktpe, i4& tkint,
            Chars opname, i4& offset, Chars value, i4& vlen, Chars err);
// The integer value of the token whose first record (at pos) is first.
void QBNXTI(i4 unit, i4 mmrec, CharArrayRef list, i4 pos, i4 maxpos, std::string_view first, i4& tkint, i4& nrec,
            Chars err);
// The character value of the token whose first record (at pos) is first;
// its length is 3 characters a record.
void QBNXTC(i4 unit, i4 mmrec, CharArrayRef list, i4 pos, i4 maxpos, std::string_view first, Chars value,
            i4& vlen, i4& nrec, Chars err);

}  // namespace kel
