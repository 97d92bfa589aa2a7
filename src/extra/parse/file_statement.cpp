/*
 * Parses a FILE statement into the next free row k of the file table, using a state machine that
 * takes one token per pass of the loop. State 1 takes either an optional parenthesised qualifier
 * list (states 3, 4, 8 and 9) or the logical name; state 2 then takes an optional quoted actual
 * name, an information token and the closing ';'. Defaults are written into row k first and
 * completed when the name arrives. Repeated or misplaced qualifiers are reported, but parsing goes
 * on. numfl and newfl advance only at ';', so a faulty statement leaves its row unclaimed.
 */
#include "extra/parse/file_statement.h"

#include <algorithm>

#include "extra/lexer/lexer.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "services/array_utils.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/install_params.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBSFL";

// What the parse has seen of the statement.
struct Seen {
  bool listed = false;     // the qualifier list is closed
  bool origin = false, form = false, order = false, separator = false;
  bool actual = false, information = false;
  // Counts every qualifier read, repeats included; from 4 on, state 4 no longer offers ','.
  i4 qualifiers = 0;
};

// The message of each state for what it expects.
ParseMessage expecting(i4 state, const Seen& s) {
  // The default message is the one for state 9, the separator character.
  switch (state) {
    case 1:
      return {.p1 = s.listed ? " Expected logical file name." : " Expected logical file name or '('."};
    case 2:
      if (s.actual && s.information) return {.p1 = " Expected '%s'.", .t1 = ";"};
      if (s.actual) return {.p1 = " Expected information or '%s'.", .t1 = ";"};
      if (s.information) return {.p1 = " Expected actual file name or '%s'.", .t1 = ";"};
      return {.p1 = " Expected actual file name, information or '%s'.", .t1 = ";"};
    case 3:
      return {.p1 = " Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],",
              .p2 = "\\n  [COL_ORDER/ROW_ORDER/SPREADSHEET] or 'SEPARATOR'."};
    case 4:
      return {.p1 = s.qualifiers < 4 ? " Expected ',' or ')'." : " Expected ')'."};
    case 8:
      return {.p1 = " Expected '=' following 'SEPARATOR'."};
    default:
      return {.p1 = " Expecting \"<ch>\" - SEPARATOR character."};
  }
}

}  // namespace

void QBSFL(const QbsflArgs& a, Chars err) {
  auto failed = [] { PERET(kName); };
  a.eoi = false;
  // The row after the last committed file is filled in place; it joins the table only at ';'
  // below.
  const i4 k = a.numfl + 1;
  const i4 room = std::min({a.mmnfl, static_cast<i4>(a.fltyp.count()), static_cast<i4>(a.flfm.count()),
                            static_cast<i4>(a.fltoo.count()), static_cast<i4>(a.flspsp.count()),
                            static_cast<i4>(a.fllnam.count()), static_cast<i4>(a.flanam.count()),
                            static_cast<i4>(a.flstat.count())});
  INCPAR(k, room, "MMNFL", err);
  if (err.is_error()) return failed();
  const auto at = static_cast<std::size_t>(k);
  const Chars fltyp = a.fltyp(at), flfm = a.flfm(at), fltoo = a.fltoo(at), flspsp = a.flspsp(at);
  // "und" and "u" mark origin and form as unsettled until a qualifier or the logical name sets
  // them.
  fltyp.assign("und");
  flfm.assign("u");
  fltoo.assign(" ");
  flspsp.assign(" ");
  a.info.assign(" ");
  const i4 name_width = static_cast<i4>(a.fllnam.len());
  const i4 actual_width = static_cast<i4>(a.flanam.len());

  Seen seen;
  for (i4 state = 1;;) {
    Text<1> cls;
    Text<kTokenLength> text;
    i4 pos = 0, len = 0;
    QBSNT2(false, cls, pos, text, len, a.src, err);
    if (err.is_error()) return failed();
    const std::string_view value = text.view().substr(0, static_cast<std::size_t>(len));
    const char c = cls[0];
    auto syntax = [&](const ParseMessage& m) { syntax_fault(pos, m, a.src, err); };
    // Semantic faults are reported only while no error is pending, so a token never adds a fault
    // on top of a hard error.
    auto semantic = [&](const ParseMessage& m) {
      if (!err.is_error()) semantic_fault(pos, m, a.src, err);
    };
    auto word = [&](std::string_view w) { return is_word_token(c, value, w, err); };
    auto symbol = [&](std::string_view s) { return c == 'o' && value == s; };

    // Class 'f' ends the input inside the statement: eoi tells the caller, and the message states
    // what was still expected.
    if (c == 'f') {
      a.eoi = true;
      syntax(expecting(state, seen));
      if (err.is_error()) failed();
      return;
    }
    if (c == 'e') {
      explain(expecting(state, seen), err);
      if (err.is_error()) failed();
      return;
    }
    switch (state) {
      case 1:
        // "(" opens the qualifier list only before the list has closed; a second "(" is class 'o'
        // and gets the operator message below.
        if (symbol("(") && !seen.listed) {
          state = 3;
        } else if (c == 'n' || c == 'd') {
          // Whatever the list did not give takes a default: OLD and HEADER, and a NEW TEXT file
          // with no order given is set to ROW_ORDER.
          if (!seen.origin) fltyp.assign("old");
          if (!seen.form) flfm.assign("h");
          if (text_eq(fltyp, "new") && text_eq(flfm, "t") && !seen.order) fltoo.assign("row");
          bool letter = false;
          KLISLT(value.substr(0, 1), letter);
          if (!letter) syntax({.p1 = " Logical file names must begin with a letter."});
          if (!err.is_error() && len > name_width)
            syntax({.p1 = " Logical file names are restricted to %i characters.", .n1 = name_width});
          bool used = false;
          i4 f = 0;
          // Only the committed rows 1 to numfl are searched, so row k, which is still being
          // filled, is never compared with itself.
          if (!err.is_error()) GICFD(value, a.mmnfl, a.fllnam, 1, a.numfl, used, f, err);
          if (used) semantic({.p1 = " This has already been used as a logical file name."});
          if (err.is_error()) return failed();
          a.fllnam(at).assign(value);
          a.flstat(at).assign("u");
          seen.actual = seen.information = false;
          state = 2;
        } else if (c == 'o') {
          syntax({.p1 = " %t is reserved as an operator.", .p2 = " It cannot be used as the name of a FILE.",
                  .p3 = "\\n (See section 4.2.1 of DOZ-2.)", .t1 = value});
          if (err.is_error()) failed();
          return;
        } else {
          syntax(expecting(1, seen));
          if (err.is_error()) failed();
          return;
        }
        break;

      case 3:
        // For every qualifier group a repeat is reported and the first value given is kept;
        // FOR_UPDATES is stored as origin "wuv".
        if (word("OLD") || word("NEW") || word("FOR_UPDATES")) {
          if (seen.origin) {
            semantic({.p1 = " File origin [OLD/NEW] has already been specified."});
          } else {
            fltyp.assign(word("OLD") ? "old" : word("NEW") ? "new" : "wuv");
          }
          if (word("FOR_UPDATES") && a.src.extras)
            semantic({.p1 = " File qualifier FOR_UPDATES is not allowed in %s.", .t1 = "\"extra\" statements"});
          seen.origin = true;
        } else if (word("HEADER") || word("TEXT") || word("GAMS")) {
          if (seen.form) {
            semantic({.p1 = " File form [HEADER/TEXT/GAMS] has already been specified."});
          } else {
            flfm.assign(word("HEADER") ? "h" : word("TEXT") ? "t" : "g");
          }
          // GAMS is checked against the origin already set, so order in the list matters: "(NEW,
          // GAMS)" passes, while "(GAMS, NEW)" is refused.
          if (word("GAMS") && !text_eq(fltyp, "new")) semantic({.p1 = " This is only valid for a NEW file."});
          seen.form = true;
        } else if (word("COL_ORDER") || word("ROW_ORDER") || word("SPREADSHEET")) {
          // Order qualifiers likewise need NEW and TEXT earlier in the list; SPREADSHEET also
          // makes ',' the default separator.
          if (!text_eq(flfm, "t") || !text_eq(fltyp, "new")) {
            semantic({.p1 = " This is only valid for a NEW, TEXT file."});
          } else if (seen.order) {
            semantic({.p1 = "Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET]",
                      .p2 = " has already been specified."});
          } else {
            const bool sheet = word("SPREADSHEET");
            fltoo.assign(word("COL_ORDER") ? "col" : sheet ? "sso" : "row");
            if (sheet) flspsp.assign(",");
            seen.order = true;
          }
        } else if (word("SEPARATOR")) {
          // SEPARATOR needs SPREADSHEET earlier in the list, but even when it is refused, its '='
          // and its character are still read through states 8 and 9.
          if (!text_eq(fltoo, "sso")) {
            semantic({.p1 = " This is only valid for a NEW, TEXT file ", .p2 = "with SPREADSHEET order."});
          } else if (seen.separator) {
            semantic({.p1 = "Spreadsheet output separator character", .p2 = " has already been specified."});
          }
          // Leaving the switch here skips the qualifier count; the separator is counted once its
          // character has been read in state 9.
          state = 8;
          break;
        } else {
          syntax(expecting(3, seen));
          if (err.is_error()) failed();
          return;
        }
        ++seen.qualifiers;
        state = 4;
        break;

      case 4:
        if (symbol(")")) {
          seen.listed = true;
          state = 1;
        } else if (symbol(",")) {
          state = 3;
        } else {
          syntax(expecting(4, seen));
          if (err.is_error()) failed();
          return;
        }
        break;

      case 8:
        if (!symbol("=")) {
          syntax(expecting(8, seen));
          if (err.is_error()) failed();
          return;
        }
        state = 9;
        break;

      case 9:
        if (c != 'q') {
          syntax(expecting(9, seen));
          if (err.is_error()) failed();
          return;
        }
        // A one-character quoted text is the separator itself; the word TAB stands for the
        // character whose code KLBNF1 returns for "tab".
        if (len == 1) {
          flspsp.assign(value);
        } else {
          bool tab = false;
          ICCHEQ(value, "TAB", tab, err);
          if (tab) {
            i4 code = 0;
            KLBNF1("tab", code, err);
            if (err.is_error()) return failed();
            const char ch = static_cast<char>(code);
            flspsp.assign(std::string_view(&ch, 1));
          } else {
            // A separator is one character: the text is refused and the separator kept.
            semantic(expecting(9, seen));
          }
        }
        seen.separator = true;
        ++seen.qualifiers;
        state = 4;
        break;

      case 2:
        // Only the first quoted name and the first information token are kept; any later ones are
        // reported as syntax faults.
        if (c == 'q' && !seen.actual) {
          if (len > actual_width)
            syntax({.p1 = " Actual file names are restricted to %i characters.", .n1 = actual_width});
          // A name made only of blanks is reported but is still stored.
          if (len_trim(value) == 0) semantic({.p1 = " First character cannot be part of a legal file name."});
          a.flanam(at).assign(value);
          a.flstat(at).assign("a");
          seen.actual = true;
        } else if (c == 'q') {
          syntax({.p1 = " More than one actual file name given. All but the", .p2 = " first are ignored."});
        } else if (c == 'i' && !seen.information) {
          a.info.assign(value);
          seen.information = true;
        } else if (c == 'i') {
          syntax({.p1 = " More than one lot of information given.", .p2 = "  All but the first are ignored."});
        } else if (symbol(";")) {
          // The row is claimed only when PFLGL.SEMCHK and QBSDL.STMTOK are both set; otherwise ';'
          // ends the statement with numfl unchanged.
          if (PFLGL.SEMCHK && QBSDL.STMTOK) {
            a.numfl = k;
            a.newfl = k;
          }
          return;
        } else {
          syntax(expecting(2, seen));
          if (err.is_error()) failed();
          return;
        }
        break;

      default:
        return internal_fault(kName, "E-Unexpected state", err);
    }
    // Any error raised by the branch just taken ends the parse with this routine's trace line.
    if (err.is_error()) return failed();
  }
}

}  // namespace kel
