// The SET statement parser: its token loop, the statement head (qualifier,
// name, information, SIZE and MAXIMUM SIZE, a size coefficient), the
// Expecting messages and the commit of the new set.
#include "extra/parse/set_statement.h"

#include <algorithm>
#include <limits>

#include "engine/statements/allocation_guard.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/element_store.h"
#include "extra/parse/set_parser.h"
#include "run/blocks/qgprei.h"
#include "services/array_utils.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/direct_access.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace set_parse {

namespace {

// Longer set names are a syntax error, and the name is stored cut to this length in name_checks().
constexpr i4 kNameLength = 12;
// Nine digits give at most 999,999,999, below the i4 limit of 2,147,483,647, so KLCHTI never meets
// a size that overflows.
constexpr i4 kSizeDigits = 9;
constexpr i4 kMaxI4 = std::numeric_limits<i4>::max();

}  // namespace

// Returns a trimmed copy in upper case and leaves the argument as it was.
std::string upper(std::string_view name) {
  std::string u(trimmed(name));
  for (char& c : u) c = to_upper(c);
  return u;
}

// len is clamped to [0, kTokenLength], so a length of -1 gives an empty value and too large a
// length stops at the end of text.
std::string_view SetParser::Token::value() const {
  return text.view().substr(0, static_cast<std::size_t>(std::clamp<i4>(len, 0, kTokenLength)));
}

// n stays numst + 1 for the whole parse, because a.numst itself advances only in commit().
SetParser::SetParser(const QbsstArgs& args, Chars e) : a(args), err(e), n(args.numst + 1) {}

// Only a name token ('n') can match a keyword. Operators, digits and other classes always give
// false.
bool SetParser::word(std::string_view keyword) {
  bool equal = false;
  if (t.c() == 'n') ICCHEQ(t.value(), keyword, equal, err);
  return equal;
}

// Only the first fault of a statement is reported: once err is set, later reports are dropped.
// This lets checks report several conditions one after another.
void SetParser::syntax(i4 pos, const ParseMessage& m) {
  if (!err.is_error()) syntax_fault(pos, m, a.src, err);
}

void SetParser::semantic(i4 pos, const ParseMessage& m) {
  if (!err.is_error()) semantic_fault(pos, m, a.src, err);
}

// traced keeps run() from writing the trace a second time.
void SetParser::own_failure() {
  PERETM(kName, err);
  traced = true;
  done = true;
}

// Names the token expected in the current state. "Intertemporal" here means the candidate's type
// is not "n", which includes "u". States 12 and 13, and any unknown state, give an empty text.
std::string_view SetParser::expecting() const {
  const bool intertemporal = !text_eq(a.sttp.get(at(n)), "n");
  switch (state) {
    case 1: return qualifier_given ? "Expecting set name." : "Expecting set name or '('.";
    case 2:
      if (maximum) return "Expecting 'SIZE'.";
      return info_given ? "Expecting 'MAXIMUM', 'SIZE' or '('." : "Looking for information, 'MAXIMUM', 'SIZE' or '('.";
    case 3: return maximum ? "Expecting set maximum size." : "Expecting set size.";
    case 4:
      return elements.size() == 0 ? "Expecting a set element name [or \")\" if defining empty set]."
                                  : "Expecting a set element name.";
    case 5: return "Expecting ',' or '-' or ')' as part of list of fixed set elements.";
    case 7:
      if (!intertemporal)
        return maximum ? "Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                       : "Expecting ';' or 'READ ELEMENTS FROM ...'.";
      return maximum ? "Expecting '(', 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                     : "Expecting '(', ';' or 'READ ELEMENTS FROM ...'.";
    case 8: return "Expecting integer coefficient name.";
    case 20: return "Expecting ';'.";
    case 22: return "Expecting a SET qualifier 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.";
    case 23: return "Expecting ')'.";
    case 31: return "Expecting intertemporal element stem.";
    case 32: return "Expecting '[' as part of intertemporal element specification.";
    case 33: return !coef_given && !minus_given ? "Expecting coefficient or integer." : "Expecting integer.";
    case 34:
      return !int_given ? "Expecting '+', '-' or ']' as part of intertemporal element."
                        : "Expecting ']' as part of intertemporal element specification.";
    case 35:
      return second_side ? "Expecting ')' as part of intertemporal element specification."
                         : "Expecting '-' or ')' as part of intertemporal element specification.";
    case 41: return "Expecting first set name as part of set complement statement.";
    case 42: return "Expecting '-',UNION,INTERSECT,'+' in set complement/union/intersect.";
    case 43: return "Expecting second set name as part of set complement statement.";
    default: return {};
  }
}

// Ends the parse. A state without an Expecting message is an internal failure, not a syntax fault.
void SetParser::unexpected() {
  done = true;
  QBSSE2(QBSDI.LINNUM, t.pos, a.src, err);
  if (err.is_error()) return;
  const std::string_view m = expecting();
  if (m.empty()) {
    err = "E-Unexpected message state";
    internal_notice(err);
    return own_failure();
  }
  explain({.p1 = "%s", .t1 = Text<75>(m).view()}, err);
}

void SetParser::too_many(i4 pos, i4 most) {
  semantic(pos, {.p1 = " This set would have more than %i elements.", .n1 = most});
}

// Compares a 64-bit size with the i4 limit before it is narrowed.
bool SetParser::fits(std::int64_t value, i4 pos) {
  if (value <= kMaxI4) return true;
  too_many(pos, kMaxI4);
  return false;
}

// Two limits apply. Example: with neluse 2,147,000,000, a count of 500,000 passes the first limit,
// but 2,147,500,000 exceeds kMaxI4 and is refused.
bool SetParser::room_for(std::int64_t count, i4 pos) {
  if (count <= kMaxListedElements) return fits(std::int64_t{a.neluse} + count, pos);
  too_many(pos, kMaxListedElements);
  return false;
}

void SetParser::unexpected_state() {
  err = "E-Unexpected state";
  internal_notice(err);
  own_failure();
}

// Reads the szub names of set from its store address elad, one by one, and stops at the first
// error.
void SetParser::read_names(i4 set, NameList& list) {
  list.clear();
  const i4 first = a.elad[at(set) - 1];
  ElementName name;
  for (i4 k = 1; k <= a.szub[at(set) - 1] && !err.is_error(); ++k) {
    element_at(UNITS1.ELUN, a.mmel, a.stel, first + k - 1, name, err);
    if (!err.is_error()) list.add(name.view());
  }
}

// Name k of the new set goes to slot neluse + k. Because neluse grows only in commit(), these
// slots follow those in use.
void SetParser::put_element(i4 k, std::string_view name) {
  QBPTRC(UNITS1.ELUN, a.neluse + k, ElementName(name).view(), err);
}

// Both syntax rules are checked and the first fault is kept. The name is looked up among sets 1 to
// numst, and is stored even when it repeats one of them.
void SetParser::name_checks() {
  const std::string_view name = t.value();
  bool letter = false;
  KLISLT(name.substr(0, 1), letter);
  if (!letter) syntax(t.pos, {.p1 = " Set names must begin with a letter."});
  if (static_cast<i4>(name.size()) > kNameLength)
    syntax(t.pos, {.p1 = " Set names are restricted to %i characters.", .n1 = kNameLength});
  if (err.is_error()) return;
  bool found = false;
  i4 k = 0;
  GICFD(name, a.mmnst, a.stnm, 1, a.numst, found, k, err);
  if (!err.is_error() && found) semantic(t.pos, {.p1 = " This has already been used as a set."});
  a.stnm(at(n)) = name.substr(0, kNameLength);
}

// A size of too many digits is reported and leaves 0. A size of zero is a semantic error.
void SetParser::size_value() {
  const std::string_view digits = t.value();
  i4 size = 0;
  if (static_cast<i4>(digits.size()) > kSizeDigits) {
    syntax(t.pos, {.p1 = " Set sizes are restricted to %i characters.", .n1 = kSizeDigits});
  } else {
    KLCHTI(digits, size, err);
    if (!err.is_error() && size == 0) semantic(t.pos, {.p1 = " At present, size zero is not allowed."});
  }
  a.szub[at(n) - 1] = size;
}

// szcn is set whenever the coefficient exists, even if coefficient_checks() then reports it.
void SetParser::size_coefficient() {
  bool found = false;
  i4 k = 0;
  GICFD(t.value(), a.mmncs, a.csnm, 1, a.numcs, found, k, err);
  if (err.is_error()) return;
  if (!found) return semantic(t.pos, {.p1 = " Unknown coefficient."});
  coefficient_checks(k);
  a.szcn = k;
}

// A size coefficient must be an integer ("i") parameter with no arguments. Only the first rule
// broken is reported.
void SetParser::coefficient_checks(i4 k) {
  if (!text_eq(a.cstp.get(at(k)), "i")) {
    semantic(t.pos, {.p1 = " This is not an integer coefficient."});
  } else if (a.cnin[at(k) - 1] != 0) {
    semantic(t.pos, {.p1 = " Set size coefficients must have no arguments."});
  } else if (a.notpar[at(k) - 1] != 0) {
    semantic(t.pos, {.p1 = " Set size coefficients must be parameters."});
  }
}

// Statement head states: 1 takes the name or '(' of a qualifier, 22 and 23 the qualifier, 2 what
// follows the name, 3 the size, 7 what follows the size, 8 the size coefficient and 20 the final
// ';'.
void SetParser::head() {
  const char c = t.c();
  switch (state) {
    case 1:
      // A qualifier may be given once, and only before the name.
      if (t.symbol("(") && !qualifier_given) {
        state = 22;
      } else if (c == 'n' || c == 'd') {
        name_checks();
        info_given = maximum = false;
        state = 2;
      } else if (c == 'o') {
        done = true;
        syntax(t.pos, {.p1 = " %t is reserved as an operator.",
                       .p2 = " It cannot be used as a SET name.",
                       .p3 = "\\n (See section 4.2.1 of DOZ-2.)",
                       .t1 = t.value()});
      } else {
        unexpected();
      }
      return;
    case 22:
      if (c != 'n') return unexpected();
      if (word("INTERTEMPORAL")) {
        a.sttp(at(n)) = "i";
        qualifier_accepted = true;
      } else if (word("NON_INTERTEMPORAL")) {
        a.sttp(at(n)) = "n";
        qualifier_accepted = true;
      } else {
        a.sttp(at(n)) = "u";
        semantic(t.pos, {.p1 = " Unexpected SET qualifier. Expected 'INTERTEMPORAL' or",
                         .p2 = " 'NON_INTERTEMPORAL'."});
      }
      state = 23;
      return;
    case 23:
      if (!t.symbol(")")) return unexpected();
      qualifier_given = true;
      state = 1;
      return;
    case 2:
      // Only the first information token is stored. Later ones are a syntax error.
      if (c == 'i' && !maximum) {
        if (!info_given) {
          a.stlb(at(n)) = t.value();
          info_given = true;
        } else {
          syntax(t.pos, {.p1 = " More than one lot of information given.", .p2 = "  All but the first are ignored."});
        }
      } else if (word("SIZE")) {
        // Only SIZE without MAXIMUM fixes the size status. After MAXIMUM, szst is left as it was.
        if (!maximum) a.szst.assign("f");
        state = 3;
      } else if (word("MAXIMUM")) {
        maximum = true;
      } else if (c == 'n' && !QBSDL3.strict) {
        readnext = false;
        state = 7;
      } else if (t.symbol("(") && !maximum) {
        // An intertemporal type with a '[' two tokens ahead keeps the '(' for state 7, which
        // starts the element range. Otherwise the '(' opens an element list.
        if (text_eq(a.sttp.get(at(n)), "i") && intertemporal_follows()) {
          if (QBSDL3.strict) return unexpected();
          readnext = false;
          state = 7;
        } else if (!done && !err.is_error()) {
          open_list();
        }
      } else if (t.symbol("=") && !maximum) {
        if (!condition_follows() && !done && !err.is_error()) expression();
      } else {
        unexpected();
      }
      return;
    case 3:
      if (c == 'd') {
        size_value();
        state = 7;
      } else if (c == 'r') {
        done = true;
        syntax(t.pos, {.p1 = " Set sizes cannot contain a decimal point."});
      } else if (c == 'n' && !QBSDL3.strict) {
        // A name where the size should be is a size coefficient, handed unread to state 8.
        a.szst.assign("c");
        readnext = false;
        state = 8;
      } else {
        unexpected();
      }
      return;
    case 7:
      if (t.symbol("(") && !text_eq(a.sttp.get(at(n)), "n")) {
        second_side = false;
        state = 31;
      } else if (t.symbol(";") && !maximum) {
        commit();
      } else if (word("READ")) {
        a.stelst(at(n)) = "r";
        if (!text_eq(a.szst, "f")) a.szst.assign("e");
        state = 12;
      } else if (word("SIZE") && maximum) {
        a.szst.assign("c");
        state = 8;
      } else {
        unexpected();
      }
      return;
    case 8:
      if (c != 'n') return unexpected();
      size_coefficient();
      state = 20;
      return;
    case 20:
      if (!t.symbol(";")) return unexpected();
      commit();
      return;
    default:
      unexpected_state();
  }
}

// done is set first, so the parse ends whether or not the set is accepted. The set is kept only
// when no error arose and the statement is kept. Then numst takes n, store space is reserved, and
// newset names the set.
void SetParser::commit() {
  done = true;
  if (a.src.extras && QBSDL.STMTOK) {
    for (const i4 coef : {a.szcn, a.iscn, a.iecn}) {
      if (coef > 0 && a.csow[at(coef) - 1])
        semantic(t.pos, {.p1 = " Coefficient '%t' cannot be used %s",
                         .p2 = "\\n  an \"extra\" set since it is not in memory.",
                         .t1 = a.csnm.get(at(coef)),
                         .t2 = "in the definition of"});
    }
  }
  // The set executor makes the names of an intertemporal set only from listed
  // names or from a stem and a range: any other intertemporal set would end
  // the run when it is carried out.
  const std::string_view status = a.stelst.get(at(n));
  if (QBSDL.STMTOK && text_eq(a.sttp.get(at(n)), "i") && !text_eq(status, "f") && !text_eq(status, "i"))
    semantic(t.pos, {.p1 = " Intertemporal sets in \"extra\" statements need listed elements",
                     .p2 = "\\n  or an intertemporal element specification."});
  if (err.is_error() || !QBSDL.STMTOK) return;
  a.numst = n;
  const bool space = text_eq(status, "f") ||
                     (a.src.extras && !QGPREI.wanted && (text_eq(status, "i") || text_eq(status, "C")));
  if (space) {
    a.elad[at(n) - 1] = a.neluse + 1;
    a.neluse += a.szub[at(n) - 1];
  }
  a.newset = n;
}

// Each pass reads a token, unless the last step kept the current one, and hands it to the topic of
// the current state. The loop stops when done or on any error.
void SetParser::run() {
  while (!done) {
    if (readnext) {
      QBSNT2(false, t.cls, t.pos, t.text, t.len, a.src, err);
      if (err.is_error()) break;
    }
    readnext = true;
    // End of text in any state is reported as an unexpected token, with a.eot set.
    if (t.c() == 'f') {
      a.eot = true;
      unexpected();
    } else if (t.c() == 'e') {
      // The lexer has reported its fault; the state says what it expected.
      // The keyword and the location clause after READ have no such message.
      done = true;
      const std::string_view m = expecting();
      if (!m.empty()) explain({.p1 = "%s", .t1 = Text<75>(m).view()}, err);
    } else if (state == 4 || state == 5) {
      state == 4 ? list_name() : after_name();
    } else if (state == 12 || state == 13) {
      read_elements();
    } else if (state >= 31 && state <= 35) {
      intertemporal();
    } else if (state >= 41 && state <= 43) {
      expression();
    } else {
      head();
    }
    if (err.is_error()) break;
  }
  // own_failure() has already traced, so the trace is written only once.
  if (err.is_error() && !traced) PERET(kName);
}

}  // namespace set_parse

// Checks table capacity, resets the candidate entry n and every output field, then runs the parser
// under a memory report.
void QBSST(const QbsstArgs& a, Chars err) {
  using set_parse::kName;
  a.eot = false;
  // Every table the parse writes or reads at the candidate entries must hold them.
  const i4 n = a.numst + 1;
  // Every table indexed by the candidate entry must hold entry n.
  TSTLEI(n, std::min({a.mmnst, static_cast<i4>(a.stnm.count()), static_cast<i4>(a.elad.size()),
                      static_cast<i4>(a.szub.size()), static_cast<i4>(a.stelst.count()),
                      static_cast<i4>(a.stlb.count()), static_cast<i4>(a.sttp.count())}),
         "E 7 610", err);
  if (!err.is_error())
    TSTLEI(a.numcs, std::min({a.mmncs, static_cast<i4>(a.csnm.count()), static_cast<i4>(a.cnin.size()),
                              static_cast<i4>(a.cstp.count()), static_cast<i4>(a.notpar.size()),
                              static_cast<i4>(a.csow.size())}),
           "E 7 620", err);
  if (!err.is_error())
    TSTLEI(a.numss, std::min({a.mmnss, static_cast<i4>(a.ssltsn.size()), static_cast<i4>(a.ssbgsn.size())}),
           "E 7 630", err);
  if (!err.is_error()) TSTLEI(a.numig, std::min(a.mmnig, static_cast<i4>(a.igtype.count())), "E 7 640", err);
  if (err.is_error()) return PERETM(kName, err);

  const std::size_t i = static_cast<std::size_t>(n);
  a.stnm(i) = " ";
  a.elad[i - 1] = 0;
  a.szub[i - 1] = 0;
  a.stelst(i) = "u";
  a.stlb(i) = " ";
  a.sttp(i) = "n";
  a.newset = 0;
  a.szst.assign("u");
  a.elfn = 0;
  a.elhd.assign(" ");
  a.szcn = 0;
  // -1 means no coefficient. end_intertemporal() treats a negative iscn as a range of unfixed
  // ends.
  a.iscn = -1;
  a.iecn = -1;
  a.isin = 0;
  a.iein = 0;
  a.stem.assign(" ");
  a.construction.assign(" ");
  a.condition = 0;
  a.lastss = 0;
  a.ssheader.assign(" ");
  a.ssfile = 0;
  a.sskind.assign(" ");
  with_memory_report(kName, err, [&] { set_parse::SetParser(a, err).run(); });
}

}  // namespace kel
