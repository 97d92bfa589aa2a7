/*
 * Parses one transfer statement token by token, walking the Place steps from the header through
 * FROM FILE source TO FILE target (or TO UPDATED FILE) to the closing ";". Each turn of the loop
 * reads one token with QBSNT2 and acts on the current place. Keywords advance through QBSXW, and
 * file names are looked up in the logical-file table. Semantic faults are reported and the parse
 * goes on, while a syntax fault ends it. The result goes into entry NUMTR+1 of the transfer table,
 * which is blanked first; at ";" the write-clash check runs and, if the statement had no faults,
 * NUMTR and TRNO become that entry.
 */
#include "extra/parse/transfer_statement.h"

#include <algorithm>

#include "extra/lexer/lexer.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/write_clashes.h"
#include "services/array_utils.h"
#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBSTR";
constexpr std::size_t kHeaderLength = 4;

// The places of the statement, in order.
enum class Place { header, from, from_file, source, to, after_to, target, updated_file, end };

// The line that follows a syntax error at each place (none for the keywords).
ParseMessage explanation(Place p) {
  // Only the header, source, target and end places have a line of their own; for the keyword
  // places QBSXW does its own reporting, so they get an empty message.
  switch (p) {
    case Place::header: return {.p1 = " Expecting header or \"UNREAD\" or \"UNWRITTEN\"."};
    case Place::source: return {.p1 = " Expecting logical name of file original data is on."};
    case Place::target: return {.p1 = " Expecting logical name of file data is to be %s.", .t1 = "transferred to"};
    case Place::end: return {.p1 = " Expecting '%s'.", .t1 = ";"};
    default: return {};
  }
}

}  // namespace

// The outputs are reset before anything else, so every early return leaves eot false and trno 0
// unless a later step sets them.
void QBSTR(const QbstrArgs& a, Chars err) {
  auto failed = [] { PERET(kName); };
  a.eot = false;
  a.trno = 0;
  // The candidate entry is k = NUMTR+1. INCPAR must accept k against the smallest of MMNTR and the
  // real sizes of the three tables, so the indexing below stays in bounds.
  const i4 k = a.numtr + 1;
  INCPAR(k, std::min({a.mmntr, static_cast<i4>(a.trhd.count()), static_cast<i4>(a.trfln1.size()),
                      static_cast<i4>(a.trfln2.size())}),
         "MMNTR", err);
  if (err.is_error()) return failed();
  const auto at = static_cast<std::size_t>(k);
  // trhd is indexed from 1, while the spans are indexed from 0 and so take at-1; all three refer
  // to the same entry k.
  const Chars trhd = a.trhd(at);
  i4& trfln1 = a.trfln1[at - 1];
  i4& trfln2 = a.trfln2[at - 1];
  // The candidate is blanked and zeroed so that a statement abandoned partway leaves no stale file
  // numbers or header in entry k.
  trhd.assign(" ");
  trfln1 = 0;
  trfln2 = 0;
  // This is set once TO UPDATED is seen. It chooses which file number the clash check gets and
  // whether that check uses kind "u" or "w".
  bool updated = false;

  // place is declared in the loop header, so it keeps its value across tokens; each pass handles
  // one token.
  for (Place place = Place::header;;) {
    Text<1> cls;
    Text<kTokenLength> text;
    i4 pos = 0, len = 0;
    QBSNT2(false, cls, pos, text, len, a.src, err);
    if (err.is_error()) return failed();
    // The text buffer is fixed length, and only its first len characters belong to the token.
    const std::string_view value = text.view().substr(0, static_cast<std::size_t>(len));
    const char c = cls[0];
    auto word = [&](std::string_view w) { return is_word_token(c, value, w, err); };
    // A semantic fault is reported only when no error is pending, so an earlier failure is never
    // overwritten.
    auto semantic = [&](const ParseMessage& m) {
      if (!err.is_error()) semantic_fault(pos, m, a.src, err);
    };
    // A syntax error ends the parse, with the line of the place if it has one.
    auto syntax_end = [&] {
      const ParseMessage m = explanation(place);
      QBSSE2(QBSDI.LINNUM, pos, a.src, err);
      if (!err.is_error() && !m.p1.empty()) explain(m, err);
      if (err.is_error()) failed();
    };
    // The end of the parse after a keyword was missing (the keyword check has reported it).
    auto stop = [&] {
      if (err.is_error()) failed();
    };
    // QBSXW reports a missing keyword itself. place advances only when the keyword is present, and
    // the return value tells the caller whether to stop.
    auto keyword = [&](std::string_view w, Place next) {
      bool missing = true;
      QBSXW(value, cls, QBSDI.LINNUM, pos, w, UNITS1.INFUN, missing, a.src, err);
      if (!missing) place = next;
      return !missing;
    };
    // A logical file named by the token; 0 when unknown.
    auto logical_file = [&](std::string_view required) {
      bool found = false;
      i4 f = 0;
      GICFD(value, a.mmnfl, a.fllnam, 1, a.numfl, found, f, err);
      if (err.is_error()) return 0;
      if (!found) {
        semantic({.p1 = " Unknown logical file."});
        return 0;
      }
      const auto i = static_cast<std::size_t>(f);
      // Only files whose form is "h" can take part in a transfer.
      if (!text_eq(a.flfm.get(i), "h"))
        semantic({.p1 = " Transfer statements only apply to Header Array files.",
                  .p2 = "\\n  Logical file \"%t\" is not a Header Array file.",
                  .t1 = a.fllnam.get(i)});
      bool origin = false;
      // The source must be an "old" file and the target a "new" one; ICCHEQ compares the file's
      // type with the required one.
      ICCHEQ(a.fltyp.get(i), required, origin, err);
      if (!origin) semantic({.p1 = " %s file required here.", .t1 = text_eq(required, "old") ? "Old" : "New"});
      return f;
    };

    // Class 'f' means the input ran out before the statement was complete, so eot is set and the
    // error names what the current place was waiting for.
    if (c == 'f') {
      a.eot = true;
      return syntax_end();
    }
    // Class 'e' ends the parse without a syntax report and only adds the current place's line, if
    // it has one.
    if (c == 'e') {
      const ParseMessage m = explanation(place);
      if (!m.p1.empty()) explain(m, err);
      if (err.is_error()) failed();
      return;
    }
    switch (place) {
      case Place::header:
        // UNREAD or UNWRITTEN is stored as the code " % r" or " % w" in place of a header.
        if (word("UNREAD") || word("UNWRITTEN")) {
          trhd.assign(word("UNREAD") ? " % r" : " % w");
        } else if (c == 'q') {
          if (value.size() > kHeaderLength) {
            semantic({.p1 = " Headers are limited to 4 characters."});
          } else if (len_trim(value) == 0) {
            // A blank header names no array: refused here, as the clash check would fail on it.
            semantic({.p1 = " Headers must contain an nonblank character."});
          }
          trhd.assign(value);
        } else {
          return syntax_end();
        }
        // The header place always moves on to FROM, even after a header fault, so the rest of the
        // statement is still checked.
        place = Place::from;
        break;
      case Place::from:
        if (!keyword("FROM", Place::from_file)) return stop();
        break;
      case Place::from_file:
        if (!keyword("FILE", Place::source)) return stop();
        break;
      case Place::to:
        if (!keyword("TO", Place::after_to)) return stop();
        break;
      case Place::updated_file:
        if (!keyword("FILE", Place::end)) return stop();
        break;
      case Place::source:
      case Place::target:
        // The source and target places share their handling: each needs a name token, then the
        // step moves to TO or to the end.
        if (c != 'n') return syntax_end();
        if (place == Place::source) {
          trfln1 = logical_file("old");
          place = Place::to;
        } else {
          trfln2 = logical_file("new");
          place = Place::end;
        }
        break;
      case Place::after_to:
        if (word("FILE")) {
          place = Place::target;
        } else if (word("UPDATED")) {
          updated = true;
          trfln2 = -trfln1;
          // UNWRITTEN cannot go to the updated file, so only UNREAD is accepted there.
          if (trhd.view() == " % w")
            semantic({.p1 = " \"Transfer Unwritten from File xx to Updated File\" %s.",
                      .p2 = "\\n  Use \"Transfer Unread (etc)\" instead.",
                      .t1 = "is not allowed"});
          place = Place::updated_file;
        } else {
          return syntax_end();
        }
        break;
      case Place::end: {
        if (c != 'o' || value != ";") return syntax_end();
        // For an updated target the clash check gets the source number with kind "u", because the
        // updated version is named by its source; otherwise it gets the target with kind "w".
        const i4 file = updated ? trfln1 : trfln2;
        // The check is skipped when either file is unknown or the header is blank. For example, an
        // unknown target leaves trfln2 = 0 and no check runs.
        if (trfln1 >= 1 && file >= 1 && len_trim(trhd) > 0) {
          i4 clash = 0;
          // numtr is still the old count here, so QBSWTR sees earlier transfers as entries
          // 1..numtr and finds the candidate at numtr+1.
          QBSWTR({.wrflno = file, .wrhead = trhd, .wrfltp = updated ? "u" : "w", .mmnwr = a.mmnwr, .numwr = a.numwr,
                  .wrfln = a.wrfln, .wrhd = a.wrhd, .mmntr = a.mmntr, .numtr = a.numtr, .trfln1 = a.trfln1,
                  .trfln2 = a.trfln2, .trhd = a.trhd, .mmnrd = a.mmnrd, .numrd = a.numrd, .rdfln = a.rdfln,
                  .rdhd = a.rdhd, .mmnfl = a.mmnfl, .fllnam = a.fllnam, .pos = pos, .src = a.src, .clash = clash},
                 err);
          if (err.is_error()) return failed();
        }
        // The entry is counted only when the statement had no faults. Otherwise NUMTR stays the
        // same and the next statement overwrites the candidate.
        if (QBSDL.STMTOK) {
          a.numtr = k;
          a.trno = k;
        }
        return;
      }
    }
    // Any error left by a place's handling ends the parse with a trace.
    if (err.is_error()) return failed();
  }
}

}  // namespace kel
