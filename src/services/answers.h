// Answers: every answer the program takes is one line, typed at the terminal
// or read from the Stored-input file that stands in for it in batch.
//
// KLINC2 reads the line, refuses control characters (a tab becomes a blank;
// a Control-Z may end the last line), shows it on the terminal, copies it to
// the SIF file when one is in use, removes its "!" comment ("!!" stands for
// one "!"), skips comment lines and hands back the rest. At most 500
// characters may stand before the comment. When an incomplete Stored-input
// file runs out, the rest of the answers come from the terminal and are
// appended to that file. With a unit other than 0 it reads lines of an open
// text file with the same comment rules.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Longest answer before its comment, from the terminal or the Stored-input file.
inline constexpr i4 kAnswerMax = 500;

// Reads one answer (unit 0) or one line of the text file on unit; got is 1
// when a line was delivered into line (blank-padded or cut to its length).
void KLINC2(i4 unit, Chars line, i4& got, Chars err);
// One answer from the terminal or the Stored-input file.
void KLINCS(Chars line, Chars err);
// The same call made at a page break; the caller ignores the line.
void KLPAUS(Chars line, Chars err);
// The line break written before every read of an answer.
void KLCPMT(Chars err);

// Input-line counts and Control-Z marks, one slot for the terminal (kind "n")
// and one for the Stored-input file (any other kind). Actions: "b" clear both,
// "s" record a Control-Z mark (ch, lineno, pos), "i" count a line (count :=
// the new count), "?" give the slot's mark and count, "L" give the count.
void KLSTIL(std::string_view action, std::string_view kind, Chars ch, i4& lineno, i4& pos, i4& count, Chars err);

// The position of the last non-blank character before the comment of the
// last line KLINC2 delivered, counted on the whole line as it stood in the
// input: a line longer than the caller's text or the read buffer is not cut
// short here, so callers can tell an over-long answer from one that fits.
i4 answer_length();

// For tests: no line counted, no Control-Z mark, no answer read, as the
// process starts.
void reset_answers();

}  // namespace kel
