/*
 * Splits an extra statement into tokens read from the Command file in memory. QBSGNC hands out one
 * character at a time by advancing the shared read position QBSDI.RDCPOS up to the statement's
 * limit; QBSNT2 runs a small state machine over those characters, stepping RDCPOS back by one when
 * a word or number ends on a character belonging to the next token. QBSSRP and QBSRRP save and
 * restore that position with the line fields, so a parser can look ahead and return. LexToken
 * bundles one token's class, position, text and length for parsers.
 */
#include "extra/lexer/lexer.h"

#include <algorithm>

#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/lexer/placeholders.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/install_params.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Each of these characters is a token by itself, class "o".
constexpr std::string_view kSymbols = ",()+-*/=[]{}^:<>&";
// Characters that continue a word; '$' may only begin one, and '.' turns a digit run into a real.
constexpr std::string_view kWordChars =
    "1234567890_@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Compared in upper case; a word matching one becomes class "o" instead of "n".
constexpr std::string_view kOperatorWords[] = {"LT", "LE", "GT", "GE",   "EQ",   "NE",  "OR",
                                               "IF", "AND", "NOT", "SUM", "PROD", "MAXS", "MINS"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_char(char c) { return kWordChars.find(c) != std::string_view::npos; }

// The last position the lexer may read: the statement's end, within the store.
i4 last_position(const StatementSource& src) {
  // Three limits, the statement's end, the declared store size and the span's real size, so
  // cmch[p-1] is in range for every p up to this value.
  return std::min({src.endpos, src.mmcmch, static_cast<i4>(src.cmch.size())});
}

bool operator_word(std::string_view word) {
  // 2 to 4 are the lengths of the listed words, so other words are rejected before any comparison.
  if (word.size() < 2 || word.size() > 4) return false;
  for (std::string_view op : kOperatorWords) {
    if (op.size() != word.size()) continue;
    bool equal = true;
    for (std::size_t i = 0; i < op.size() && equal; ++i) equal = to_upper(word[i]) == op[i];
    if (equal) return true;
  }
  return false;
}

// A token being built: its first 80 characters and its length (at most 80).
struct Token {
  Text<kTokenLength> text;
  i4 len = 0;
  bool digits = true;  // every character read so far is a digit
  void start(char c) {
    text = std::string_view(&c, 1);
    len = 1;
    digits = is_digit(c);
  }
  void append(char c) {
    // Past 80 characters the character is dropped but digits is still updated, so a 90-digit
    // number stays class "d".
    if (len < kTokenLength) text[static_cast<std::size_t>(len++)] = c;
    digits = digits && is_digit(c);
  }
};

// The report of a lexical fault at RDCPOS, then its line.
void lexical_fault(const ParseMessage& m, const StatementSource& src, Chars err) {
  // The fault is placed at RDCPOS, the last character read.
  syntax_fault(QBSDI.RDCPOS, m, src, err);
}

// A quoted text opened at RDCPOS by quote: its characters up to the same
// quote. False when it passes 80 characters or the statement ends first;
// RDCPOS is then left at the opening quote.
bool quoted_text(char quote, const StatementSource& src, Token& t) {
  const i4 last = last_position(src);
  t.text = "";
  t.len = 0;
  // Starts just after the opening quote at RDCPOS and reads at most to last_position.
  for (i4 p = QBSDI.RDCPOS + 1; p <= last; ++p) {
    const char c = src.cmch[static_cast<std::size_t>(p - 1)];
    if (c == quote) {
      // RDCPOS moves to the closing quote only on success, so the next token starts after it.
      QBSDI.RDCPOS = p;
      // An empty quoted text still has length 1.
      if (t.len == 0) t.len = 1;
      return true;
    }
    // An 81st character before the closing quote ends the text as unclosed.
    if (t.len == kTokenLength) return false;
    t.text[static_cast<std::size_t>(t.len++)] = c;
  }
  return false;
}

}  // namespace

void QBSGNC(bool linemode, bool& eot, bool& eol, Chars ch, const StatementSource& src, Chars err) {
  eot = false;
  eol = false;
  // Without extras only QBSGNL is called and the trace added; no character is given.
  if (!src.extras) {
    QBSGNL(err);
    return PERET("QBSGNC");
  }
  (void)linemode;
  const i4 last = last_position(src);
  // 0 is allowed, its next read giving position 1.
  if (QBSDI.RDCPOS < 0 || QBSDI.RDCPOS > last) return internal_fault("QBSGNC", "E-Unexpected value of RDCPOS", err);
  if (QBSDI.RDCPOS < last) {
    ++QBSDI.RDCPOS;
    ch = std::string_view(&src.cmch[static_cast<std::size_t>(QBSDI.RDCPOS - 1)], 1);
    return;
  }
  // At the limit RDCPOS stays unchanged, which is why give_back does not step back after eot.
  ch = " ";
  eot = true;
}

void QBSNT2(bool linemode, Chars cls, i4& pos, Chars text, i4& len, const StatementSource& src, Chars err) {
  auto failed = [] { PERET("QBSNT2"); };
  i4 tab = 0;
  // tab holds a character code that is skipped like a blank between tokens.
  KLBNF1("tab", tab, err);
  if (err.is_error()) return failed();

  enum class State { before, real, word } state = State::before;
  Token t;
  // Classes "e" and "f" give the text " " with length 1; the others give the token's text and
  // length.
  auto finish = [&](char c) {
    cls = std::string_view(&c, 1);
    if (c == 'e' || c == 'f') {
      text = " ";
      len = 1;
    } else {
      text = t.text.view();
      len = t.len;
    }
  };
  // A word or number ends before the character just read, which is read
  // again; at the statement's end nothing was read, so nothing is given back.
  auto give_back = [](bool eot) {
    if (!eot) --QBSDI.RDCPOS;
  };

  for (;;) {
    bool eot = false, eol = false;
    Text<1> ch1;
    QBSGNC(linemode, eot, eol, ch1, src, err);
    if (err.is_error()) return failed();
    const char c = ch1[0];

    if (state == State::before) {
      if (eot) {
        // At the statement's end pos is RDCPOS, unchanged at the limit, with class "f".
        pos = QBSDI.RDCPOS;
        return finish('f');
      }
      if (c == ' ' || c == static_cast<char>(tab) || eol) continue;
      // pos is the token's first character, the opening quote for quoted texts.
      pos = QBSDI.RDCPOS;
      if (kSymbols.find(c) != std::string_view::npos) {
        t.start(c);
        if (c == '<' || c == '>') {
          // '<' and '>' become the operator words "LT" and "GT", length 2, like the spelled forms.
          t.text = c == '<' ? "LT" : "GT";
          t.len = 2;
        }
        return finish('o');
      }
      if (c == ';') {
        t.start(c);
        return finish('o');
      }
      if (c == '!') {
        lexical_fault({.p1 = R"( QUELT-like comments are not allowed in "extra" statements.)"}, src, err);
        if (err.is_error()) return failed();
        return finish('e');
      }
      if (c == '"' || c == '#') {
        if (quoted_text(c, src, t)) return finish(c == '"' ? 'q' : 'i');
        lexical_fault({.p1 = " Expected '%s'.", .t1 = ch1.view()}, src, err);
        if (err.is_error()) return failed();
        return finish('e');
      }
      if (c == '.') {
        t.start(c);
        t.digits = false;
        state = State::real;
        continue;
      }
      // With SEMCHK false any other character starts a word, so the fault below is reached only
      // when it is true.
      if (is_word_char(c) || c == '$' || !PFLGL.SEMCHK) {
        t.start(c);
        state = State::word;
        continue;
      }
      lexical_fault({.p1 = " Unexpected character '%s'.", .p2 = "\\n   [ICHAR value is %i.]", .t1 = ch1.view(),
                     .n1 = static_cast<unsigned char>(c)},
                    src, err);
      if (err.is_error()) return failed();
      return finish('e');
    }

    if (state == State::real) {
      // Digits continue a real begun by '.'; ".25" gives class "r" with text ".25".
      if (!eot && !eol && is_digit(c)) {
        t.append(c);
        continue;
      }
      // A second point, as in "1.2.3", is a fault at that point.
      if (!eot && !eol && c == '.') {
        lexical_fault({.p1 = " Two decimal points."}, src, err);
        if (err.is_error()) return failed();
        return finish('e');
      }
      give_back(eot);
      return finish('r');
    }

    // A word.
    if (!eot && !eol && is_word_char(c)) {
      t.append(c);
      continue;
    }
    // A point after a pure digit run makes a real: "3.14" reads "3" as a word, then continues as a
    // real. In "x3.5" digits is false, so "x3" ends as a word and ".5" is read next as a real.
    if (!eot && !eol && c == '.' && t.digits) {
      t.append(c);
      t.digits = false;
      state = State::real;
      continue;
    }
    give_back(eot);
    // The kept text, at most 80 characters.
    const std::string_view word = t.text.view().substr(0, static_cast<std::size_t>(t.len));
    if (t.digits) return finish('d');
    if (operator_word(word)) {
      // Operator words are given in upper case, so "and" becomes "AND".
      QBTRCS(t.text.chars().sub(1, static_cast<std::size_t>(t.len)), "UPPER", err);
      if (err.is_error()) return failed();
      return finish('o');
    }
    if (word[0] == '$') {
      // Only $POS, in any case, is accepted and given as "$POS"; any other '$' word is a fault.
      if (t.len == 4 && to_upper(word[1]) == 'P' && to_upper(word[2]) == 'O' && to_upper(word[3]) == 'S') {
        t.text = "$POS";
        return finish('$');
      }
      lexical_fault({.p1 = " Unexpected word."}, src, err);
      if (err.is_error()) return failed();
      return finish('e');
    }
    return finish('n');
  }
}

void QBSXW(std::string_view text, std::string_view cls, i4 linnum, i4 pos, std::string_view keyword, i4 unit,
           bool& missing, const StatementSource& src, Chars err) {
  // missing starts true and is cleared only for a class "n" token equal to the keyword.
  missing = true;
  if (text_eq(cls, "n")) {
    bool equal = false;
    ICCHEQ(text, keyword, equal, err);
    if (err.is_error()) return PERET("QBSXW");
    if (equal) {
      missing = false;
      return;
    }
  }
  // The syntax error is reported at linnum and pos, then the expected keyword written; an error in
  // either is traced.
  QBSSE2(linnum, pos, src, err);
  if (!err.is_error())
    KLTOG("b", unit, " Expecting '%s'.", "\\x", "\\x", keyword, " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (err.is_error()) PERET("QBSXW");
}

void QBSSRP(Chars /*err*/) {
  // Line number, read position, current line and line length are saved together, so a restore
  // returns the lexer to the same state.
  QBSDI.SVLNUM = QBSDI.LINNUM;
  QBSDI.SVCPOS = QBSDI.RDCPOS;
  QBSDC.SVLIN = QBSDC.CURLIN;
  QBSDI.SVLLEN = QBSDI.LINLEN;
  QBSDL.RPSAVD = true;
}

void QBSRRP(Chars err) {
  // RPSAVD is cleared below, so a second restore without a new save is an internal fault.
  if (!QBSDL.RPSAVD) return internal_fault("QBSRRP", "E-values not stored", err);
  QBSDI.LINNUM = QBSDI.SVLNUM;
  QBSDI.RDCPOS = QBSDI.SVCPOS;
  QBSDC.CURLIN = QBSDC.SVLIN;
  QBSDI.LINLEN = QBSDI.SVLLEN;
  QBSDL.RPSAVD = false;
}

std::string_view LexToken::value() const {
  // len is clamped to 0..80, so a bad length never cuts outside the text.
  return text.view().substr(0, static_cast<std::size_t>(std::clamp<i4>(len, 0, kTokenLength)));
}

bool LexToken::word(std::string_view w, Chars err) const {
  bool equal = false;
  // Tokens of other classes compare false without calling ICCHEQ.
  if (is('n')) ICCHEQ(value(), w, equal, err);
  return equal;
}

void LexToken::read(const StatementSource& src, bool linemode, Chars err) {
  // QBSNT2 writes straight into this token's fields.
  QBSNT2(linemode, cls.chars(), pos, text.chars(), len, src, err);
}

// The same test as LexToken::word, for a class and text held apart.
bool is_word_token(char cls, std::string_view value, std::string_view w, Chars err) {
  bool equal = false;
  if (cls == 'n') ICCHEQ(value, w, equal, err);
  return equal;
}

}  // namespace kel
