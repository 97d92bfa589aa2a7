/*
 * QBSIQ reads a few tokens to decide whether a quantifier begins, and consumes them. QBSGQ parses
 * a whole quantifier as a seven-state machine over "(", ALL, ",", an index name, ",", a set name,
 * and ")" or ":". With semantic checks on, state 4 enters the index through QBSMIX and state 6
 * looks up the set through QBSMST. After a clean finish, and for some statement kinds, the
 * quantifier's three tokens go on the token list.
 */
#include "extra/lexer/quantifiers.h"

#include <array>

#include "extra/lexer/lexer.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/lexer/token_list.h"
#include "extra/parse/name_lookups.h"
#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// Compares kind with each entry in order using text_eq; an empty list gives false.
bool one_of(std::string_view kind, std::initializer_list<std::string_view> kinds) {
  for (std::string_view k : kinds)
    if (text_eq(kind, k)) return true;
  return false;
}

}  // namespace

void QBSIQ(i4 ntok, bool& lexfault, bool& follows, const StatementSource& src, Chars err) {
  lexfault = false;
  follows = false;
  // ntok outside 1 to 3 has no expected token to check, so it counts as an internal fault.
  if (ntok < 1 || ntok > 3) return internal_fault("QBSIQ", "E-Unexpected value of NMCHRQ", err);
  for (i4 k = 1; k <= ntok; ++k) {
    LexToken t;
    t.read(src, false, err);
    if (err.is_error()) return PERET("QBSIQ");
    // End of text before the full prefix only means no quantifier follows; a lexer fault ('e') is
    // passed back through lexfault.
    if (t.is('f')) return;
    if (t.is('e')) {
      lexfault = true;
      return;
    }
    // Token k is checked against the k-th of "(", ALL, ","; for example, ntok 2 reading "(" then
    // SUM stops at k = 2 with follows still false.
    const bool expected = k == 1 ? t.symbol("(") : k == 2 ? t.word("ALL", err) : t.symbol(",");
    if (err.is_error()) return PERET("QBSIQ");
    if (!expected) return;
  }
  follows = true;
}

void QBSGQ(const QbsgqArgs& a, Chars err) {
  auto failed = [] { PERET("QBSGQ"); };
  // Indexed by state - 1 for the explanation; the entry for state 7 names ")" even though ":" is
  // also accepted there.
  static constexpr std::array<std::string_view, 7> kExpected = {"(", "ALL", ",", "index name", ",", "set name", ")"};
  a.eot = false;
  a.fault = false;
  a.condition = false;
  // The outputs are blanked first, so a caller that sees fault after an early return finds no
  // stale names.
  a.index.assign(" ");
  a.set.assign(" ");
  for (i4 state = 1;;) {
    LexToken t;
    t.read(a.src, a.linemode, err);
    if (err.is_error()) return failed();
    bool taken = false;
    switch (state) {
      case 1: taken = t.symbol("("); break;
      case 2: taken = t.word("ALL", err); break;
      case 3:
      case 5: taken = t.symbol(","); break;
      case 4:
        taken = t.is('n');
        if (taken) {
          a.index.assign(t.value());
          a.index_len = t.len;
          if (PFLGL.SEMCHK) {
            QBSMIX(t.value(), t.len, t.pos, a.index_id, a.mmnin, a.nin, a.innames, a.mminsk, a.tpinsk, a.ids, a.names,
                   a.src, err);
            if (err.is_error()) return failed();
            // No room for the index: the statement is given up, so that its
            // arguments report nothing more about an index that is not there.
            if (a.index_id == 0) {
              a.fault = true;
              return;
            }
          }
        }
        break;
      case 6:
        taken = t.is('n');
        if (taken) {
          a.set.assign(t.value());
          a.set_len = t.len;
          a.setno = 0;
          if (PFLGL.SEMCHK)
            QBSMST(t.value(), t.pos, a.mmnst, a.numst, a.stnm, true, a.mminsk, a.tpinsk, a.sets, UNITS1.INFUN,
                   a.setno, a.src, err);
        }
        break;
      // State 7 ends the quantifier with either ")" or ":"; which one is kept in condition below.
      default: taken = t.symbol(")") || t.symbol(":"); break;
    }
    if (err.is_error()) return failed();

    if (!taken) {
      if (t.is('f')) a.eot = true;
      if (!a.quiet) {
        // A lexer fault ('e') was already marked by the lexer, so only the explanation is written
        // for it.
        if (!t.is('e')) QBSSE2(QBSDI.LINNUM, t.pos, a.src, err);
        if (!err.is_error())
          explain({.p1 = " Expecting '%s' as part of a quantifier.", .t1 = kExpected[static_cast<std::size_t>(state - 1)]},
                  err);
        if (err.is_error()) return failed();
      }
      a.fault = true;
      return;
    }
    // States 1 to 6 only advance; the code below runs once state 7 has accepted its token.
    if (state < 7) {
      ++state;
      continue;
    }

    const bool colon = t.symbol(":");
    // For these kinds a ":" is reported as a semantic fault, but condition is still returned true.
    if (colon && !a.quiet && one_of(a.kind, {"cs", "vr", "rd", "wr", "ds"}))
      semantic_fault(t.pos, {.p1 = " Conditionals not allowed here."}, a.src, err);
    if (err.is_error()) return failed();
    // Tokens are written only while no extra statement has had an error. Each is written at nrec +
    // 1, and nrec grows by the records it takes. For example, index 7 and set 3 give the records
    // "OALL", "I7" and "S3".
    if (PFLGL.SEMCHK && PFLGL.NOERRS && one_of(a.kind, {"fm", "eq", "rd", "wr", "ud", "ds"})) {
      const struct {
        std::string_view type;
        i4 value;
        std::string_view name;
      } tokens[] = {{"op", 0, "ALL"}, {"in", a.index_id, " "}, {"st", a.setno, " "}};
      for (const auto& tk : tokens) {
        i4 n = 0;
        QBTTK1(UNITS1.TKUN, a.mmrec, "MMREC", a.list, a.nrec + 1, tk.type, tk.value, tk.name, n, err);
        if (err.is_error()) return failed();
        a.nrec += n;
      }
    }
    a.condition = colon;
    return;
  }
}

}  // namespace kel
