/*
 * Parses a WRITE or DISPLAY statement through WriteParser. run drives the state machine (1 head,
 * 30 and 31 qualifier, 2 destination, 7 end), reading one token for each turn except in state 1,
 * which reads its own. head takes the quantifiers and an optional qualifier, then object finds the
 * coefficient or set, checks it and adds its record. argument_list parses the arguments and may
 * rewrite that record. The helpers report faults and add records; each returns false once err
 * holds an error, after adding a trace through failed.
 */
#include "extra/parse/write_statement.h"

#include "extra/lexer/parser_blocks.h"
#include "extra/lexer/quantifiers.h"
#include "extra/lexer/token_list.h"
#include "extra/parse/name_lookups.h"
#include "extra/parse/write_parser.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBSRWD";
constexpr std::string_view kSomeValues = "W-Only some values assigned to coefficient in \"extra\" write/display";
constexpr i4 kMaxWritten = 7;  // arguments a written or displayed coefficient may have
constexpr i4 kByElements = -10000;

}  // namespace

// Adds the trace and returns false, so callers can write "return failed()" wherever a bool is
// expected.
bool WriteParser::failed() {
  PERET(kName);
  return false;
}

// Returns true when the fault was only reported, so the parse may go on; it returns false once err
// holds an error.
bool WriteParser::semantic(i4 pos, const ParseMessage& m) {
  semantic_fault(pos, m, a.src, err);
  return ok();
}

bool WriteParser::syntax(i4 pos, const ParseMessage& m) {
  syntax_fault(pos, m, a.src, err);
  return ok();
}

bool WriteParser::put(std::string_view type, i4 value, std::string_view chars) {
  i4 k = 0;
  // Records are added from nrec+1 on; k is how many were written, and nrec grows by that many.
  QBTTK1(UNITS1.TKUN, a.mmrec, "MMREC", a.list, a.nrec + 1, type, value, chars, k, err);
  a.nrec += k;
  return ok();
}

void WriteParser::internal(std::string_view text) { internal_fault(kName, text, err); }

void WriteParser::run() {
  // The results are cleared so that nothing from an earlier statement remains when this one stops
  // early.
  r = WriteDisplayResults();
  a.eot = false;
  if (text_eq(a.kind, "wr")) {
    write = true;
    verb = " write";
  } else if (text_eq(a.kind, "ds")) {
    verb = " display";
  } else {
    return internal("E-Unexpected statement type");
  }
  // The opening record's index is kept in r.first, and the records are added only while no fault
  // has occurred.
  if (PFLGL.NOERRS) {
    r.first = a.nrec + 1;
    if (!put("op", 0, write ? "BWRIT" : "BDISP")) return;
  }
  for (Step step = Step::next; step == Step::next;) {
    // State 1 reads its own tokens. A state that sets readnext false gets the same token again on
    // the next turn.
    if (state != 1 && readnext) {
      tok.read(a.src, false, err);
      if (!ok()) return;
      if (tok.is('e')) break;
      if (tok.is('f')) {
        a.eot = true;
        state_fault();
        break;
      }
    }
    readnext = true;
    switch (state) {
      case 1: step = head(); break;
      case 30: step = qualifier_word(); break;
      case 31: step = qualifier_end(); break;
      case 2: step = destination(); break;
      case 7: step = statement_end(); break;
      default:
        internal("E-Unexpected state");
        step = Step::done;
        break;
    }
  }
  // If the partly-assigned warning was given, err is set to it again at the end, unless an error
  // is pending.
  if (warned && !err.is_error()) err = kSomeValues;
}

// A syntax fault in the state: its report at the token, then the state's message.
void WriteParser::state_fault() {
  ParseMessage m;
  switch (state) {
    case 1: m = {.p1 = " Looking for a quantifier or a coefficient name."}; break;
    case 30: m = {.p1 = " Expecting a WRITE qualifier %t.", .t1 = "SET/ALLSETS/BY_ELEMENTS"}; break;
    case 31: m = {.p1 = " Expecting ')' to end WRITE qualifier SET."}; break;
    case 7:
      if (!write) {
        m = {.p1 = " Expected information or '%s'.", .t1 = ";"};
      } else if (wrtype == 'S') {
        m = {.p1 = " Expected labelling information or '%s'.",
             .p2 = "\\n (Neither header nor long name allowed here.)",
             .t1 = ";"};
      } else {
        m = {.p1 = " Expected information, '%s' or 'LONGNAME'.", .t1 = ";"};
      }
      break;
    default:
      // Only end of input is expected to reach a state with no message of its own.
      if (!tok.is('f')) return internal("E-Unexpected message state");
      m = {.p1 = " End of file reached while still processing statement."};
      break;
  }
  syntax(tok.pos, m);
}

WriteParser::Step WriteParser::head() {
  for (;;) {
    bool lexfault = false, follows = false;
    QBSSRP(err);
    if (ok()) QBSIQ(3, lexfault, follows, a.src, err);
    if (!ok()) return Step::done;
    if (lexfault) {
      // The lexer has reported its fault.
      explain({.p1 = " Looking for a quantifier or a coefficient name."}, err);
      ok();
      return Step::done;
    }
    QBSRRP(err);
    if (!ok()) return Step::done;
    // When no further quantifier follows, the next token is the qualifier's "(" or the object
    // name.
    if (!follows) break;
    bool eot = false, fault = false, condition = false;
    Text<80> index, set;
    i4 index_len = 0, set_len = 0, id = 0, setno = 0;
    QBSGQ({.kind = a.kind, .eot = eot, .fault = fault, .quiet = false, .index = index, .index_len = index_len,
           .index_id = id, .set = set, .set_len = set_len, .setno = setno, .condition = condition,
           .linemode = true, .mmnst = a.sets.mmnst, .numst = a.sets.numst, .stnm = a.sets.stnm,
           .mmrec = a.mmrec, .nrec = a.nrec, .list = a.list, .mmnin = a.mmnin, .nin = a.nin,
           .innames = a.innames, .mminsk = kStatementIndices, .tpinsk = tpinsk, .ids = ids, .sets = sets,
           .names = names.ref(), .src = a.src},
          err);
    if (!ok()) return Step::done;
    if (eot) a.eot = true;
    if (eot || fault) return Step::done;
    // This counts the quantifiers; object later requires it to equal tpinsk.
    ++quantifiers;
  }
  tok.read(a.src, true, err);
  if (!ok()) return Step::done;
  // "(" opens a qualifier only in a WRITE, and only once: after ")" the parse returns to state 1
  // with qualifier_closed set.
  if (tok.symbol("(") && write && !qualifier_closed) {
    state = 30;
    return Step::next;
  }
  if (!tok.is('n')) {
    if (tok.is('f')) a.eot = true;
    if (!tok.is('e')) state_fault();
    return Step::done;
  }
  return object();
}

void WriteParser::coefficient_checks(i4 c) {
  // A set mapping is a coefficient with both a domain and a codomain set.
  const bool mapping_of_sets = a.cs.domain(c) >= 1 && a.cs.codomain(c) >= 1;
  if (write && mapping == 'c') {
    if (!mapping_of_sets) {
      if (!semantic(tok.pos, {.p1 = " Only set mappings can be read/written BY_ELEMENTS."})) return;
    } else {
      const i4 codomain = a.cs.codomain(c);
      if (codomain <= a.sets.numst && static_cast<std::size_t>(codomain) <= a.sets.stelst.count() &&
          text_eq(a.sets.stelst.get(static_cast<std::size_t>(codomain)), "u") &&
          !semantic(tok.pos, {.p1 = " Elements of codomain set \"%t\" are not known.",
                              .p2 = "\\n  Hence cannot read/write values of mapping BY_ELEMENTS.",
                              .t1 = a.sets.stnm.get(static_cast<std::size_t>(codomain))}))
        return;
    }
    if (quantifiers > 0 && !semantic(tok.pos, {.p1 = " No ALL quantifiers are allowed when writing",
                                               .p2 = "\\n  values of a set mapping BY_ELEMENTS."}))
      return;
  }
  // The executors write and display integer coefficients of at most 2
  // dimensions, so a display is refused here as a write is.
  if (a.cs.type(c) == 'i' && a.cs.arguments(c) > 2)
    semantic(tok.pos, {.p1 = " Writes only allowed from integer coefficients of at", .p2 = " most 2 dimensions."});
}

WriteParser::Step WriteParser::object() {
  i4 obj = 0, coefficient = 0;
  Text<1> which = "c";
  if (wrtype == 'c') {
    bool found = false;
    i4 number = 0;
    QBSMCV(tok.value(), found, which.chars(), number, a.cs.mmncs, a.cs.numcs, a.cs.csnm, a.mmnvr, a.numvr, a.vrnm,
           err);
    if (!ok()) return Step::done;
    if (!found) {
      which = "c";
      if (!semantic(tok.pos, {.p1 = " Unknown coefficient."})) return Step::done;
    } else if (which == "c") {
      coefficient = number;
      obj = number;
      coefficient_checks(number);
      if (err.is_error()) return Step::done;
      // BY_ELEMENTS stores the object as kByElements minus the number, so coefficient 5 gives
      // -10005. This is done only while the statement has no faults.
      if (write && mapping == 'c' && QBSDL.STMTOK) obj = kByElements - number;
    } else if (!semantic(tok.pos, {.p1 = " A variable must not occur here."})) {
      return Step::done;
    }
  } else if (wrtype == 's') {
    if (!write) {
      internal("E-Expect write here");
      return Step::done;
    }
    i4 s = 0;
    QBSMST(tok.value(), tok.pos, a.sets.mmnst, a.sets.numst, a.sets.stnm, false, 0, 0, {}, UNITS1.INFUN, s, a.src,
           err);
    if (!ok()) return Step::done;
    // A set object is stored negated, so set 3 gives -3. A coefficient object is stored positive.
    obj = -s;
    if (s > 0 && text_eq(a.sets.stelst.get(static_cast<std::size_t>(s)), "u") &&
        !semantic(tok.pos, {.p1 = " The elements of this set have not been specified."}))
      return Step::done;
  } else {
    internal("E-Unexpected WRTYPE");
    return Step::done;
  }
  (write ? r.wrobj : r.dsobj) = obj;

  // In an extra statement a coefficient must have values: 'n' (none) is refused, and 's' (some)
  // gives a warning. A coefficient that has values but is not in memory is refused too.
  if (obj > 0 && a.src.extras) {
    const std::string_view name = a.cs.name(obj);
    const ParseMessage cannot{.p1 = " Coefficient '%t' cannot be written %s in an \"extra\"",
                              .p2 = "\\n  statement since no values have been assigned to it.",
                              .t1 = name,
                              .t2 = "or displayed"};
    const char assigned = a.cs.assigned(obj);
    if (assigned == 'n') {
      if (!semantic(tok.pos, cannot)) return Step::done;
    } else if (assigned == 's') {
      explain({.p1 = "\\n %sOnly some values have been assigned %s",
               .p2 = "\\n '%t' which is being written or displayed in ",
               .p3 = "an \"extra\" statement.\\n",
               .t1 = "%%WARNING.  ",
               .t2 = "to coefficient",
               .t3 = name},
              err);
      if (!ok()) return Step::done;
      i4 one = 1;
      KLWRN("in", one);
      warned = true;
      err = kSomeValues;
    }
    if (assigned != 'n' && a.cs.not_in_memory(obj)) {
      ParseMessage m = cannot;
      m.p2 = "\\n  statement since it is not in memory.";
      if (!semantic(tok.pos, m)) return Step::done;
    }
  }

  if (PFLGL.NOERRS) {
    object_pos = a.nrec + 1;
    // With no quantifiers the record is "ar" with the object. With quantifiers it is "rv" with the
    // coefficient number, or the set number for a set object. object_records keeps how many
    // records were added, so a later rewrite can be checked.
    const i4 listed = wrtype == 's' ? -obj : coefficient;
    const i4 before = a.nrec;
    if (!put(quantifiers == 0 ? "ar" : "rv", quantifiers == 0 ? obj : listed)) return Step::done;
    object_records = a.nrec - before;
  }

  if (wrtype == 's') {
    if (quantifiers > 0 && !syntax(tok.pos, {.p1 = " No quantifiers are allowed when writing a set."}))
      return Step::done;
    r.wrhow = "a";
  } else if (argument_list(coefficient, which.view()) == Step::done) {
    return Step::done;
  }

  if (obj > 0 && QBSDL.STMTOK && a.cs.arguments(obj) > kMaxWritten &&
      !semantic(QBSDI.RDCPOS, {.p1 = " Cannot %t coefficients with more than 7 arguments.", .t1 = verb}))
    return Step::done;
  if (PFLGL.NOERRS) {
    if (quantifiers > 0 && quantifiers != tpinsk) {
      internal("E-Unexpected value of TPINSK");
      return Step::done;
    }
    for (i4 q = 1; q <= quantifiers; ++q)
      if (!put("op", 0, "EALL")) return Step::done;
  }
  state = write ? 2 : 7;
  substate = 1;
  return Step::next;
}

WriteParser::Step WriteParser::argument_list(i4 coefficient, std::string_view which) {
  ArgumentList& list = args;
  const IndexTable indices{kStatementIndices, tpinsk, ids, sets, names.ref()};
  QBSGA({.kind = a.kind, .cvno = coefficient, .which = which, .out = list, .linemode = true, .cs = a.cs,
         .sets = a.sets, .innames = a.innames, .indices = indices, .mmrec = a.mmrec, .list = a.list, .nrec = a.nrec,
         .src = a.src},
        err);
  if (!ok()) return Step::done;
  if (list.eot) a.eot = true;
  if (list.eot || list.stop) return Step::done;
  // How the object is written is "a" when there are neither quantifiers nor arguments; otherwise
  // it is taken from the argument list.
  const Text<1> how = quantifiers == 0 && list.n == 0 ? Text<1>("a") : list.how;
  (write ? r.wrhow : r.dshow) = how;
  // The object record stays as it is when there are quantifiers or no arguments.
  if (quantifiers > 0 || list.n == 0) return Step::next;
  // A mapping is written by elements only whole: with arguments its values
  // would be written as numbers.
  if (mapping == 'c' &&
      !semantic(QBSDI.RDCPOS, {.p1 = " No arguments are allowed when writing",
                               .p2 = "\\n  values of a set mapping BY_ELEMENTS."}))
    return Step::done;
  if (!PFLGL.NOERRS) return Step::next;
  // The object token becomes "rv" over the arguments.
  i4 k = 0;
  // k must equal the count the object first took, so that writing "rv" at object_pos fills exactly
  // those slots and leaves the argument records after them intact.
  QBTTK0(UNITS1.TKUN, a.mmrec, "MMREC", a.list, object_pos, "rv", coefficient, " ", k, true, err);
  if (!ok()) return Step::done;
  if (k != object_records) {
    internal("E-NREC mismatch");
    return Step::done;
  }
  QBTTK1(UNITS1.TKUN, a.mmrec, "MMREC", a.list, object_pos, "rv", coefficient, " ", k, err);
  return ok() ? Step::next : Step::done;
}

WriteParser::Step WriteParser::qualifier_word() {
  bool set = false, all = false, elements = false;
  // The qualifier words are tried in order; each later one is tried only if the earlier ones did
  // not match.
  set = tok.word("SET", err);
  if (ok() && !set) all = tok.word("ALLSETS", err);
  if (ok() && !set && !all) elements = tok.word("BY_ELEMENTS", err);
  if (!ok()) return Step::done;
  if (!set && !all && !elements) {
    state_fault();
    return Step::done;
  }
  if (set) wrtype = 's';
  if (all) wrtype = 'S';
  if (elements) mapping = 'c';
  state = 31;
  return Step::next;
}

WriteParser::Step WriteParser::qualifier_end() {
  if (!tok.symbol(")")) {
    state_fault();
    return Step::done;
  }
  qualifier_closed = true;
  // SET and BY_ELEMENTS go back to state 1, where quantifiers and the object still follow.
  if (wrtype == 's' || mapping == 'c') {
    state = 1;
    return Step::next;
  }
  if (wrtype != 'S') {
    internal("E-Unexpected WRTYPE in qualifier");
    return Step::done;
  }
  // Quantifiers given before ALLSETS would stay open on the token list.
  if (quantifiers > 0 && !syntax(tok.pos, {.p1 = " No quantifiers are allowed when writing a set."}))
    return Step::done;
  // ALLSETS has no object token; it is recorded as "ar" with minus the number of sets, and the
  // parse goes straight to the destination.
  if (PFLGL.NOERRS && !put("ar", -a.sets.numst)) return Step::done;
  state = 2;
  substate = 1;
  return Step::next;
}

void QBSRWD(const QbsrwdArgs& a, Chars err) {
  WriteParser p(a, err);
  p.run();
}

}  // namespace kel
