/*
 * Parses the optional argument list of a coefficient or variable in a READ, WRITE or DISPLAY
 * statement, driven by ListParser as a state machine. An argument is an index or a quoted element.
 * An index must be active in the statement's index table, must not repeat, and its set must lie
 * within the set the coefficient declares. Offsets are parsed but reported. When the list ends,
 * end_checks compares the argument count, limits the total subset chain, sets how, and requires
 * each ALL index to appear. Tokens go on the list only while no extra statement has had an error.
 */
#include "extra/parse/argument_list.h"

#include <algorithm>
#include <vector>

#include "engine/auxiliary/statement_records.h"
#include "extra/lexer/lexer.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/lexer/token_list.h"
#include "extra/parse/element_arguments.h"
#include "extra/parse/subset_walk.h"
#include "services/array_utils.h"
#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

// Each argument's nonzero offset, by argument. It is cleared at every QBSGA call and holds only
// the first kMaxOffsets arguments.
QbieosBlock QBIEOS;

namespace {

constexpr std::string_view kName = "QBSGA";
// The name subset_chain is given for its own reports.
constexpr std::string_view kWalkName = "DSSDEC declared locally in QBSGA";

enum class State { expect_open, expect_argument, expect_end, offset_sign, offset_integer };

// One call of the parser: its state and the argument in hand.
struct ListParser {
  const QbsgaArgs& a;
  ArgumentList& out;
  Chars err;

  State state = State::expect_open;
  LexToken tok;
  // Stays true only while each index ranges over exactly its declared set. Any quoted element, or
  // any index over a smaller set, clears it.
  bool coverage = true;  // every argument so far covers its declared set
  // Each argument adds the number of subset declarations between its set and the declared one;
  // end_checks limits the total to kMaxChain.
  i4 chain = 0;          // subset declarations from the arguments' sets up to the declared ones
  // The argument in hand.
  char kind = ' ';
  i4 id = 0;             // the index's identifier
  i4 index_set = 0;      // the set its quantifier ranges over (0: none)
  i4 declared = 0;       // the set the coefficient declares for it (0: none)
  i4 offset = 0;
  char sign = '+';
  i4 element = 0, element_set = 0;

  // Always returns false, so a bool step can end with return failed(); ok turns err into that
  // result.
  bool failed() {
    PERET(kName);
    return false;
  }
  bool ok() { return err.is_error() ? failed() : true; }

  bool semantic(i4 pos, const ParseMessage& m) {
    semantic_fault(pos, m, a.src, err);
    return ok();
  }

  // Arguments past kMaxListArguments are still parsed but not stored; slot is the 0-based place of
  // argument out.n.
  bool recorded() const { return out.n <= kMaxListArguments; }
  std::size_t slot() const { return static_cast<std::size_t>(out.n - 1); }

  // Asks subset_chain whether small lies within big, and through how many subset declarations
  // (level); work is scratch space.
  bool walk(i4 small, i4 big, bool& is, i4& level) {
    std::vector<i4> work;
    level = 0;
    subset_chain(small, big, a.sets.mmnss, a.sets.numss, a.sets.ssltsn, a.sets.ssbgsn, is, level, kWalkName, work,
                 err);
    return ok();
  }
  bool walk(i4 small, i4 big, bool& is) {
    i4 level = 0;
    return walk(small, big, is, level);
  }

  void new_argument() {
    state = State::expect_argument;
    kind = ' ';
    id = 0;
    index_set = 0;
    offset = 0;
    element = 0;
    element_set = 0;
    // The set the coefficient declares for argument number out.n, or 0 when it declares none.
    declared = a.cs.set_of(a.cvno, out.n);
  }

  bool put(std::string_view type, i4 value) {
    i4 k = 0;
    // The token is written at nrec + 1, and nrec grows by the records it took.
    QBTTK1(UNITS1.TKUN, a.mmrec, "MMREC", a.list, a.nrec + 1, type, value, " ", k, err);
    a.nrec += k;
    return ok();
  }

  // The argument is complete: its tokens go on the list.
  bool close_argument() {
    // With errors already in the run, nothing is written, but parsing goes on so that later faults
    // are still reported.
    if (!PFLGL.NOERRS) return true;
    if (kind == 'i') {
      i4 k = 0;
      QBTIO(UNITS1.TKUN, a.mmrec, "MMREC", a.list, a.nrec + 1, false, id, offset, k, err);
      a.nrec += k;
      return ok();
    }
    // An element puts an "el" token and then an "st" token; a failure in the first skips the
    // second.
    return put("el", element) && put("st", element_set);
  }

  bool index(const LexToken& t) {
    kind = 'i';
    bool found = false;
    i4 p = 0;
    // Looks the name up in the statement's index table; p is its 1-based entry when found.
    GICFD(t.value(), a.indices.mminsk, a.indices.names, 1, a.indices.tpinsk, found, p, err);
    if (!ok()) return false;
    if (!found) {
      if (!semantic(t.pos, {.p1 = " Index is not active."})) return false;
    } else {
      // A quantifier over an unknown set (recorded as -1) ranges over none.
      index_set = std::max<i4>(a.indices.sets[static_cast<std::size_t>(p - 1)], 0);
      id = a.indices.ids[static_cast<std::size_t>(p - 1)];
      if (recorded()) out.number[slot()] = id;
    }
    // Only a found index (number above 0) is compared with the earlier index arguments, so "(i,
    // i)" is reported at the second i.
    if (recorded() && out.n >= 2 && out.number[slot()] > 0) {
      for (i4 k = 1; k < out.n; ++k) {
        if (out.kind[static_cast<std::size_t>(k - 1)] == 'i' && out.number[static_cast<std::size_t>(k - 1)] == id) {
          if (!semantic(t.pos, {.p1 = " Repeated indices not allowed here."})) return false;
          break;
        }
      }
    }
    // What follows the index: an offset, and the place of the subset check's report.
    LexToken ahead;
    // Saving and restoring the read position around the read lets the code look at the next token
    // without taking it. The token's position also marks where a subset fault is reported.
    QBSSRP(err);
    if (ok()) ahead.read(a.src, a.linemode, err);
    if (ok()) QBSRRP(err);
    if (!ok()) return false;
    const bool offset_follows = ahead.symbol("+") || ahead.symbol("-");
    // The index's set must be the declared set or lie below it, and its depth adds to chain. While
    // the statement has no error so far, a second walk in the other direction tells whether the
    // index covers the whole declared set.
    if (index_set != 0 && declared != 0) {
      bool within = false;
      i4 level = 0;
      if (!walk(index_set, declared, within, level)) return false;
      if (within) chain += level;
      if (!within) {
        const std::string_view name = a.sets.stnm.get(static_cast<std::size_t>(declared));
        if (!semantic(ahead.pos, {.p1 = " Expected index to range over (a subset of) '%t'.", .t1 = name}))
          return false;
      } else if (coverage && QBSDL.STMTOK) {
        bool covers = false;
        if (!walk(declared, index_set, covers)) return false;
        if (!covers) coverage = false;
      }
    }
    state = offset_follows ? State::offset_sign : State::expect_end;
    return true;
  }

  bool quoted_element(const LexToken& t) {
    kind = 'e';
    // An element never covers its declared set, so the argument list's how becomes "s".
    coverage = false;
    if (declared != 0) {
      QbscenArgs c{.name = t.value(), .exsetn = declared, .elno = element, .elset = element_set,
                   .unit = UNITS1.INFUN, .pos = t.pos, .mmnst = a.sets.mmnst, .stnm = a.sets.stnm,
                   .stelst = a.sets.stelst, .elad = a.sets.elad, .szub = a.sets.szub, .elun = a.sets.elun,
                   .mmstel = a.sets.mmstel, .stel = a.sets.stel, .src = a.src, .numst = a.sets.numst,
                   .stistm = a.sets.stistm, .stlb = a.sets.stlb, .stelfn = a.sets.stelfn, .stelhd = a.sets.stelhd,
                   .sttp = a.sets.sttp, .stiscn = a.sets.stiscn, .stiecn = a.sets.stiecn, .stisin = a.sets.stisin,
                   .stiein = a.sets.stiein, .mmnss = a.sets.mmnss, .numss = a.sets.numss,
                   .ssltsn = a.sets.ssltsn, .ssbgsn = a.sets.ssbgsn, .ssenfn = a.sets.ssenfn,
                   .ssenhd = a.sets.ssenhd, .nelem = a.sets.nelem, .mmnig = a.sets.mmnig, .numig = a.sets.numig,
                   .igtype = a.sets.igtype};
      // QBSCEN is given the element's name and the declared set, and sets element and element_set.
      QBSCEN(c, err);
      if (!ok()) return false;
      // The element ranges over its one-element set, below the declared set.
      if (element_set > 0 && element_set != declared) {
        bool within = false;
        i4 level = 0;
        if (!walk(element_set, declared, within, level)) return false;
        if (within) chain += level;
      }
      if (recorded()) {
        out.number[slot()] = element;
        out.elset[slot()] = element_set;
      }
    }
    state = State::expect_end;
    return true;
  }

  bool argument(const LexToken& t) {
    // The argument that goes past the limit is reported once, as number kMaxListArguments + 1, and
    // later ones pass without a report.
    if (out.n > kMaxListArguments) {
      if (out.n == kMaxListArguments + 1 &&
          !semantic(t.pos, {.p1 = " Number of arguments must not exceed %i.", .n1 = kMaxListArguments}))
        return false;
    } else {
      // A name token is an index; a quoted token ('q') is an element.
      out.kind[slot()] = t.is('n') ? 'i' : 'e';
      out.number[slot()] = 0;
      out.pos[slot()] = t.pos;
    }
    return t.is('n') ? index(t) : quoted_element(t);
  }

  bool offset_sign(const LexToken& t) {
    if (!t.symbol("+") && !t.symbol("-")) {
      internal_fault(kName, "E-Expect + or -", err);
      return false;
    }
    // The sign is kept for the integer that follows. The offset itself is always reported as not
    // allowed here, and parsing goes on so the rest of the list is checked.
    sign = t.value()[0];
    state = State::offset_integer;
    return semantic(t.pos, {.p1 = " Index offsets [that is, index+integer or index-integer] %s",
                            .p2 = "\\n  in a READ, WRITE, DISPLAY, nor on the %s.",
                            .t1 = "are not allowed",
                            .t2 = "LHS of a FORMULA(INITIAL)"});
  }

  bool offset_integer(const LexToken& t) {
    i4 value = 0;
    if (t.is('d')) {
      KLCHTI(t.value(), value, err);
      if (!ok()) return false;
      if (sign == '-') value = -value;
      if (value != 0) {
        offset = value;
        // A zero offset leaves offset and QBIEOS untouched, so i+0 counts like a bare i.
        if (out.n <= kMaxOffsets) QBIEOS.words[slot()] = value;
      }
    } else {
      if (!semantic(t.pos, {.p1 = " Expecting an integer as part of intertemporal index."})) return false;
      // The statement's ";" stays for the next state, which reports the
      // unfinished list; taking it would run the parse past the statement.
      if (t.symbol(";")) {
        // This restores the position saved in run just before the ";" was read.
        QBSRRP(err);
        if (!ok()) return false;
      }
    }
    state = State::expect_end;
    // A nonzero offset on an index whose set has type "n" gets a second report; for example, i+1
    // with i over such a set.
    if (value != 0 && index_set != 0 && text_eq(a.sets.sttp.get(static_cast<std::size_t>(index_set)), "n"))
      return semantic(t.pos, {.p1 = " Index offsets only allowed for indices ranging over",
                              .p2 = " an intertemporal set."});
    return true;
  }

  // A syntax fault ends the list; class "e" was reported by the lexer.
  void syntax(const LexToken& t) {
    // stop tells the caller the list ended on a fault. Only the two states below add an
    // explanation; the others get just the marked statement.
    out.stop = true;
    if (!t.is('e')) QBSSE2(QBSDI.LINNUM, t.pos, a.src, err);
    if (!ok()) return;
    if (state == State::expect_argument) {
      explain({.p1 = " Expecting a set mapping, index or element name."}, err);
    } else if (state == State::expect_end) {
      explain({.p1 = " Expecting ',' or ')' to end an argument."}, err);
    }
    ok();
  }

  bool end_checks() {
    // The count is checked only when the coefficient is known and the list is not empty. For
    // example, with 2 declared, "(i)" gives "Expected 2 argument(s), but found 1." at the last
    // position read.
    const i4 declared_n = a.cs.arguments(a.cvno);
    if (a.cs.known(a.cvno) && out.n != declared_n && out.n != 0 &&
        !semantic(QBSDI.RDCPOS,
                  {.p1 = " Expected %i argument(s), but found %i.", .n1 = declared_n, .n2 = out.n}))
      return false;
    // The statement's group holds the chains of all arguments up to a length.
    if (chain > kMaxChain &&
        !semantic(QBSDI.RDCPOS, {.p1 = " The sets of the arguments lie in the sets the coefficient declares",
                                 .p2 = "\\n  only through more than %i subset declarations.",
                                 .n1 = kMaxChain}))
      return false;
    // how is "a" only when the statement has no error and every argument covers its declared set;
    // otherwise it is "s".
    out.how = QBSDL.STMTOK && coverage ? "a" : "s";
    const i4 listed = std::min(out.n, kMaxListArguments);
    // Bounded by the used entries and by both arrays, so a short array is never read past its end.
    const i4 entries = std::min({a.indices.tpinsk, static_cast<i4>(a.indices.ids.size()),
                                 static_cast<i4>(a.indices.names.count())});
    // Each index of the statement's index table must be a recorded index argument. Each one
    // missing is reported by name, taken from the translation's table when the identifier is in
    // range and from the statement's own table otherwise.
    for (i4 p = 1; p <= entries; ++p) {
      const i4 ident = a.indices.ids[static_cast<std::size_t>(p - 1)];
      bool used = false;
      for (i4 k = 1; k <= listed && !used; ++k)
        used = out.kind[static_cast<std::size_t>(k - 1)] == 'i' && out.number[static_cast<std::size_t>(k - 1)] == ident;
      if (used) continue;
      const std::string_view name = ident >= 1 && static_cast<std::size_t>(ident) <= a.innames.count()
                                        ? a.innames.get(static_cast<std::size_t>(ident))
                                        : a.indices.names.get(static_cast<std::size_t>(p));
      if (!semantic(QBSDI.RDCPOS, {.p1 = " ALL index '%s' expected in one argument.", .t1 = name})) return false;
    }
    return true;
  }

  void run() {
    // The list is optional: anything but "(" is left for the caller.
    QBSSRP(err);
    if (!ok()) return;
    tok.read(a.src, a.linemode, err);
    if (!ok()) return;
    if (tok.is('e')) {
      out.stop = true;
      end_checks();
      return;
    }
    QBSRRP(err);
    if (!ok()) return;
    if (!tok.symbol("(")) {
      end_checks();
      return;
    }
    for (;;) {
      // Saved before the offset's integer, so a ";" read in its place can be put back.
      if (state == State::offset_integer) {
        QBSSRP(err);
        if (!ok()) return;
      }
      tok.read(a.src, a.linemode, err);
      if (!ok()) return;
      // End of text ('f') or a lexer fault ends the list; end of text also sets eot.
      if (tok.is('f') || tok.is('e')) {
        if (tok.is('f')) out.eot = true;
        return syntax(tok);
      }
      bool fine = true;
      switch (state) {
        case State::expect_open:
          // The "(" seen in run is read again here because the position was restored, so any other
          // token is an internal fault.
          if (!tok.symbol("(")) return internal_fault(kName, "E-Expected (", err);
          out.n = 1;
          new_argument();
          break;
        case State::expect_argument:
          if (!tok.is('n') && !tok.is('q')) return syntax(tok);
          fine = argument(tok);
          break;
        case State::expect_end:
          if (!tok.symbol(",") && !tok.symbol(")")) return syntax(tok);
          // Each argument's tokens are written when its "," or ")" arrives, before the next
          // argument starts.
          if (!close_argument()) return;
          if (tok.symbol(")")) {
            end_checks();
            return;
          }
          ++out.n;
          new_argument();
          break;
        case State::offset_sign:
          fine = offset_sign(tok);
          break;
        case State::offset_integer:
          fine = offset_integer(tok);
          break;
      }
      if (!fine) return;
    }
  }
};

}  // namespace

void QBSGA(const QbsgaArgs& a, Chars err) {
  ArgumentList& out = a.out;
  // The list starts empty with how "s", which stays when a fault returns before end_checks.
  out = ArgumentList();
  out.how = "s";
  if (!text_eq(a.kind, "rd") && !text_eq(a.kind, "wr") && !text_eq(a.kind, "ds"))
    return internal_fault(kName, "E-Unexpected IGTYPE", err);
  if (!text_eq(a.which, "c") && !text_eq(a.which, "v")) return internal_fault(kName, "E-Unexpected WHICH", err);
  // Cleared so that offsets from an earlier call do not remain for arguments this list does not
  // set.
  for (i4 k = 0; k < kMaxOffsets; ++k) QBIEOS.words[static_cast<std::size_t>(k)] = 0;
  ListParser p{a, out, err, State::expect_open, {}};
  p.run();
}

}  // namespace kel
