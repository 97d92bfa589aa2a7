/*
 * Advances the location clause by one token per call. The caller keeps substate across calls, and
 * each call either takes the token (readnext true) and moves substate on, possibly marking the
 * clause complete, or leaves stop set so that a syntax fault naming what was expected is reported.
 * Substates run: 1 FROM or TO, 2 FILE or TERMINAL, 3 logical name, 4 optional HEADER, 5 header, 6
 * optional LONGNAME, 7 long name. Checks of the logical name against the file table raise semantic
 * faults but let parsing go on.
 */
#include "extra/parse/location_clause.h"

#include "extra/lexer/lexer.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "services/array_utils.h"
#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBSLOC";
constexpr std::size_t kHeaderLength = 4;
constexpr std::size_t kLongNameLength = 70;

}  // namespace

void QBSLOC(const QbslocArgs& a, Chars err) {
  auto failed = [] { PERET(kName); };
  // The mode is read before an "S" is rewritten to "w", so the rest of this call still sees 'S'
  // and ends the clause after the file name.
  const char mode = a.mode[0];
  if (mode == 'S') a.mode.assign("w");
  if (mode != 'r' && mode != 'w' && mode != 'S') return internal_fault(kName, "E-Unexpected type", err);
  const bool reads = mode == 'r';
  // Each call starts from "token refused": stop stays true, and gives the syntax fault below,
  // unless a case takes the token and clears it.
  a.complete = false;
  a.stop = true;
  a.readnext = true;

  // A token with an empty class is tested with a blank class.
  auto word = [&](std::string_view w) { return is_word_token(a.cls.empty() ? ' ' : a.cls[0], a.text, w, err); };
  // Reports only while no error is pending, so once err holds an error no further semantic fault
  // is raised in this call.
  auto semantic = [&](std::string_view line) {
    if (!err.is_error()) semantic_fault(a.pos, {.p1 = line}, a.src, err);
  };
  auto file_form = [&]() { return a.flfm.get(static_cast<std::size_t>(a.flno)); };

  switch (a.substate) {
    case 1: {
      a.header.assign(" ");
      a.longname.assign(" ");
      a.flno = 0;
      bool missing = true;
      // When FROM or TO is missing, stop stays set, but substate 1 has no expected text below, so
      // no syntax fault is raised from here.
      QBSXW(a.text, a.cls, QBSDI.LINNUM, a.pos, reads ? "FROM" : "TO", UNITS1.INFUN, missing, a.src, err);
      if (err.is_error()) return failed();
      if (!missing) {
        a.stop = false;
        a.substate = 2;
      }
      break;
    }
    case 2:
      if (word("FILE")) {
        a.stop = false;
        a.substate = 3;
      } else if (word("TERMINAL")) {
        a.stop = false;
        // -1 marks the terminal: the clause is complete with no file, header or long name.
        a.flno = -1;
        a.complete = true;
        if (a.hafile) {
          syntax_fault(a.pos, {.p1 = " Header Array file required here."}, a.src, err);
          a.stop = true;
        }
      }
      break;
    case 3:
      if (text_eq(a.cls, "n")) {
        bool found = false;
        i4 f = 0;
        GICFD(a.text, a.mmnfl, a.fllnam, 1, a.numfl, found, f, err);
        if (err.is_error()) return failed();
        // An unknown name still moves on to substate 4 with flno 0, so the later checks that need
        // a known file are skipped.
        a.flno = found ? f : 0;
        if (!found) {
          semantic(" Unknown logical file.");
        } else {
          const std::string_view origin = a.fltyp.get(static_cast<std::size_t>(f));
          if (reads && !text_eq(origin, "old")) semantic(" Wrong file type to read from.");
          if (!reads && !text_eq(origin, "new")) semantic(" Wrong file type to write to.");
          if (a.hafile && !text_eq(file_form(), "h")) semantic(" Header Array file expected.");
        }
        a.stop = false;
        a.substate = 4;
      }
      break;
    case 4: {
      a.stop = false;
      a.readnext = false;
      // For "S" the token after the file name is not taken: readnext false makes the clause
      // complete below, and the caller handles that token.
      if (mode == 'S') break;
      const bool header = word("HEADER");
      if (header) {
        a.substate = 5;
        a.readnext = true;
      }
      // Header and file form are compared only for a known file, since flno 0 has no form to read.
      if (a.flno >= 1) {
        const bool ha = text_eq(file_form(), "h");
        if (ha && !header) semantic(" Header not specified but file is Header Array file.");
        if (!ha && header) semantic(" Header specified but file is not Header Array file.");
      }
      break;
    }
    case 5:
      if (text_eq(a.cls, "q")) {
        if (a.text.size() <= kHeaderLength) {
          bool xx = false;
          if (a.text.size() >= 2) ICCHEQ(a.text.substr(0, 2), "XX", xx, err);
          if (len_trim(a.text) == 0) {
            semantic(" Headers must contain an nonblank character.");
          } else if (xx) {
            semantic(" Headers beginning with XX are reserved for system use.");
          }
        } else {
          semantic(" Headers must not have more than 4 characters.");
        }
        // The header is stored even after a semantic fault above, and the clause still advances.
        a.header.assign(a.text);
        a.stop = false;
        // A read ends at the header; a write may still take LONGNAME.
        if (reads) {
          a.complete = true;
        } else {
          a.substate = 6;
        }
      }
      break;
    case 6: {
      a.stop = false;
      a.readnext = false;
      const bool longname = word("LONGNAME");
      if (longname) {
        a.substate = 7;
        a.readnext = true;
        if (a.flno >= 1 && !text_eq(file_form(), "h"))
          semantic(" Longname specified but file is not Header Array file.");
      }
      break;
    }
    case 7:
      if (text_eq(a.cls, "q")) {
        if (a.text.size() > kLongNameLength) semantic(" Long names must not have more than 70 characters.");
        a.longname.assign(a.text);
        a.stop = false;
        a.complete = true;
        // A blank long name on a write is replaced by a visible marker text.
        if (mode == 'w' && len_trim(a.text) == 0) a.longname.assign(" % Blank long name %");
      }
      break;
    default:
      return internal_fault(kName, "E-Unexpected substate", err);
  }
  if (err.is_error()) return failed();

  // A refused token is reported with what its substate needs; substate 1 has no text and raises
  // nothing here.
  if (a.stop) {
    std::string_view expected;
    switch (a.substate) {
      case 2: expected = "'FILE' or 'TERMINAL'"; break;
      case 3: expected = "a logical file name"; break;
      case 5: expected = "a header"; break;
      case 7: expected = "a long name"; break;
      default: break;
    }
    if (!expected.empty()) syntax_fault(a.pos, {.p1 = " Expecting %t.", .t1 = expected}, a.src, err);
    if (err.is_error()) return failed();
  }
  // A declined optional word ends the clause. Example: TO FILE out HEADER "ABCD" ; in mode "w"
  // takes TO, FILE, out, HEADER and "ABCD" in substates 1 to 5, and ";" is declined at substate 6,
  // which completes the clause.
  if (!a.readnext) a.complete = true;
}

}  // namespace kel
