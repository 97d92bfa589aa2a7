// The statement lexer: the next token of an extra statement, read character
// by character from the Command file in memory from the read position RDCPOS
// (QBSDI) up to the statement's last character, its ";".
//
// Token classes: "n" word, "d" digits only, "r" real, "o" symbol, ";" or
// operator word (in upper case), "q" text in double quotes, "i" text between
// "#" signs, "$" the word $POS, "f" end of the statement, "e" an error the
// lexer has reported (a syntax error followed by a line naming the fault).
// Every caller's token text has 80 characters; a longer word or number keeps
// its first 80 and its length is 80, the rest of it is read and dropped.
#pragma once

#include <string_view>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kTokenLength = 80;

// The next token: its class, position (of its first character; of the
// opening quote for a quoted text), text and length. The line mode is not
// part of this program: only the array mode (src.extras) reads.
void QBSNT2(bool linemode, Chars cls, i4& pos, Chars text, i4& len, const StatementSource& src, Chars err);

// Whether a token of class cls with the text value is the word w ("n" class,
// case ignored).
bool is_word_token(char cls, std::string_view value, std::string_view w, Chars err);

// The next character: at the statement's end a blank with eot set and
// RDCPOS unchanged.
void QBSGNC(bool linemode, bool& eot, bool& eol, Chars ch, const StatementSource& src, Chars err);

// Whether the token (its text cut to its length) is the keyword, a word
// equal to it with case ignored; otherwise missing is set, the syntax error
// is reported at pos and " Expecting '%s'." written to the terminal and unit.
void QBSXW(std::string_view text, std::string_view cls, i4 linnum, i4 pos, std::string_view keyword, i4 unit,
           bool& missing, const StatementSource& src, Chars err);

// Saves the read position; restores the saved one (once per save).
void QBSSRP(Chars err);
void QBSRRP(Chars err);

// One token as a parser keeps it.
struct LexToken {
  Text<1> cls;
  i4 pos = 0;
  Text<kTokenLength> text;
  i4 len = 0;

  // The text cut to its length.
  std::string_view value() const;
  bool is(char c) const { return cls[0] == c; }
  bool symbol(std::string_view s) const { return is('o') && value() == s; }
  // A word (class "n") equal to w, case ignored, at its full length.
  bool word(std::string_view w, Chars err) const;
  // Reads the next token through QBSNT2.
  void read(const StatementSource& src, bool linemode, Chars err);
};

}  // namespace kel
