/*
 * Handles the later states of a WRITE or DISPLAY parse: the destination clause, its checks once
 * the file and header are known, and the end of the statement. destination passes each token to
 * QBSLOC until the clause is complete. clause_complete then checks the ALLSETS and GAMS rules and
 * duplicate headers against earlier writes and transfers, and adds the "ln" and "hd" records.
 * statement_end takes optional information and then ";", numbers the statement and closes the
 * record list. Records are added only while PFLGL.NOERRS holds.
 */
#include <algorithm>

#include "extra/lexer/parser_blocks.h"
#include "extra/parse/location_clause.h"
#include "extra/parse/write_clashes.h"
#include "extra/parse/write_parser.h"
#include "services/conversions.h"

namespace kel {

namespace {

// A header or long name as its token carries it: without trailing blanks,
// at least one character.
std::string_view token_text(std::string_view s) {
  // Trailing blanks are dropped, but an all-blank value keeps its first character: "AB  " gives
  // "AB" and "    " gives " ".
  const std::string_view t = trimmed(s);
  return t.empty() ? s.substr(0, 1) : t;
}

}  // namespace

char WriteParser::form_of(i4 f) const {
  // A file number outside the form table gives ' ', which matches none of the forms tested below.
  return f >= 1 && static_cast<std::size_t>(f) <= a.flfm.count() ? a.flfm.get(static_cast<std::size_t>(f))[0] : ' ';
}

WriteParser::Step WriteParser::destination() {
  // ALLSETS uses mode "S" and must go to a Header Array file; every other object uses mode "w".
  Text<1> mode = wrtype == 'S' ? "S" : "w";
  bool complete = false, stop = false;
  QBSLOC({.mode = mode.chars(), .substate = substate, .text = tok.value(), .cls = tok.cls.view(), .pos = tok.pos,
          .hafile = wrtype == 'S', .flno = file, .header = header.chars(), .longname = lname.chars(),
          .complete = complete, .stop = stop, .readnext = readnext, .mmnfl = a.mmnfl, .numfl = a.numfl,
          .fllnam = a.fllnam, .fltyp = a.fltyp, .flfm = a.flfm, .src = a.src},
         err);
  // QBSLOC sets stop when the clause cannot go on, and complete once file and header are known.
  // Until then each token returns Step::next.
  if (!ok() || stop) return Step::done;
  if (!complete) return Step::next;
  clause_complete();
  if (err.is_error()) return Step::done;
  state = 7;
  return Step::next;
}

// The file and header are known: checks against the file and the earlier
// writes, then the tokens of the destination.
void WriteParser::clause_complete() {
  // ALLSETS has no header in the statement; the fixed kAllSetsHeader marks its entry in the write
  // table.
  if (wrtype == 'S') header = kAllSetsHeader;
  r.wrfile = file;
  r.wrhead = header.view();
  r.lname = lname.view();
  const char form = form_of(file);
  const bool header_file = file > 0 && form == 'h';
  // wrfln is indexed from 0 and wrhd from 1, so entry k of the write table is wrfln[k-1] and
  // wrhd(k).
  auto earlier = [&](i4 k) { return a.wrfln[static_cast<std::size_t>(k - 1)] == file; };
  auto earlier_header = [&](i4 k) { return a.wrhd.get(static_cast<std::size_t>(k)); };
  // The loops read only as many earlier writes as every write table can hold.
  const i4 writes = std::min({a.numwr, a.mmnwr, static_cast<i4>(a.wrfln.size()), static_cast<i4>(a.wrhd.count())});

  // ALLSETS needs a file with no earlier writes, and no write may follow an ALLSETS write to the
  // same file. Each earlier write to the file that breaks this rule is reported.
  if (PFLGL.NOERRS && header_file) {
    for (i4 k = 1; k <= writes; ++k) {
      if (!earlier(k)) continue;
      if (wrtype == 'S') {
        if (!semantic(tok.pos, {.p1 = " Cannot WRITE(ALLSETS) to this file since is",
                                .p2 = "\\n  an earlier write to this same file."}))
          return;
      } else if (text_eq(earlier_header(k), kAllSetsHeader) &&
                 !semantic(tok.pos, {.p1 = " Cannot write again to this file since is an.",
                                     .p2 = "\\n  an earlier WRITE(ALLSETS) to this file."})) {
        return;
      }
    }
  }

  // A GAMS file (form 'g') has its own limits, which gams_checks enforces.
  if (file > 0 && form == 'g' && !gams_checks()) return;

  // Compared with earlier writes and transfers only while no statement,
  // this one included, has had a fault.
  if (PFLGL.NOERRS && header_file) {
    i4 clash = 0;
    // Kind "w" with an empty read table means reads are not compared; only earlier transfers to
    // this file matter in QBSWTR.
    QBSWTR({.wrflno = file, .wrhead = header.view(), .wrfltp = "w", .mmnwr = a.mmnwr, .numwr = a.numwr,
            .wrfln = a.wrfln, .wrhd = a.wrhd, .mmntr = a.mmntr, .numtr = a.numtr, .trfln1 = a.trfln1,
            .trfln2 = a.trfln2, .trhd = a.trhd, .mmnrd = 0, .numrd = 0, .rdfln = {}, .rdhd = {},
            .mmnfl = a.mmnfl, .fllnam = a.fllnam, .pos = tok.pos, .src = a.src, .clash = clash},
           err);
    if (!ok()) return;
    // The first earlier write of the same header to this file is reported, and the clause checks
    // stop there.
    for (i4 k = 1; k <= writes; ++k) {
      if (!earlier(k)) continue;
      bool same = false;
      ICCHEQ(earlier_header(k), header.view(), same, err);
      if (!ok()) return;
      if (!same) continue;
      semantic(tok.pos, {.p1 = " Header '%s' has already been used on the WRITE ",
                         .p2 = "file with",
                         .p3 = "\\n  logical name '%s'.",
                         .t1 = header.view(),
                         .t2 = a.fllnam.get(static_cast<std::size_t>(file))});
      return;
    }
  }

  // The "ln" record always follows a fault-free clause; the "hd" record follows only for Header
  // Array files.
  if (PFLGL.NOERRS) {
    if (!put("ln", file)) return;
    if (header_file) put("hd", 0, token_text(header.view()));
  }
}

// A GAMS file takes neither quantifiers nor elements of sets whose elements
// are known only when the program runs (their one-element sets would make
// the write one of a part through subsets), and every argument set of a
// written coefficient needs its elements.
bool WriteParser::gams_checks() {
  // An ALL quantifier is refused, but the check goes on while reporting succeeds.
  if (quantifiers > 0 &&
      !semantic(tok.pos, {.p1 = " No ALL quantifiers are allowed in WRITEs to a GAMS file."}))
    return false;
  // The argument and set checks apply only to a coefficient object with a known number.
  if (wrtype != 'c' || r.wrobj <= 0) return true;
  const i4 c = r.wrobj;
  // Only the first kMaxListArguments arguments are recorded in args, so only those are checked.
  const i4 listed = std::min(args.n, kMaxListArguments);
  for (i4 k = 1; k <= listed; ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    // An element argument is refused when it comes from a set other than the coefficient's
    // declared set in that position.
    if (args.kind[at] != 'e' || args.elset[at] < 1 || args.elset[at] == a.cs.set_of(c, k)) continue;
    if (!semantic(args.pos[at], {.p1 = " Elements of run-time sets are not allowed in WRITEs to a GAMS file."}))
      return false;
  }
  // Every argument set whose elements are marked "u" (not specified) is reported, one message per
  // such set.
  for (i4 k = 1; k <= a.cs.arguments(c); ++k) {
    const i4 s = a.cs.set_of(c, k);
    if (s < 1 || static_cast<std::size_t>(s) > a.sets.stelst.count() ||
        !text_eq(a.sets.stelst.get(static_cast<std::size_t>(s)), "u"))
      continue;
    if (!semantic(tok.pos, {.p1 = " Elements have not been specified for the set '%t' over",
                            .p2 = "\\n  which one of the arguments of the coefficient '%t' %s.",
                            .t1 = a.sets.stnm.get(static_cast<std::size_t>(s)),
                            .t2 = a.cs.name(c),
                            .t3 = "range"}))
      return false;
  }
  return true;
}

WriteParser::Step WriteParser::statement_end() {
  // Only the first information token is kept; each later one gets a syntax message and is ignored.
  if (tok.is('i')) {
    if (!info_given) {
      (write ? r.wrinfo : r.dsinfo) = tok.value();
      info_given = true;
    } else if (!syntax(tok.pos, {.p1 = " More than one lot of information given.",
                                 .p2 = "  All but the first are ignored."})) {
      return Step::done;
    }
    return Step::next;
  }
  if (!tok.symbol(";")) {
    state_fault();
    return Step::done;
  }
  // A WRITE to a Header Array file adds its long-name record. The statement is numbered from numwr
  // or numds even when faults have occurred.
  if (write) {
    if (PFLGL.NOERRS && file > 0 && form_of(file) == 'h' && !put("lg", 0, token_text(lname.view())))
      return Step::done;
    r.stno = ++a.numwr;
  } else {
    r.stno = ++a.numds;
  }
  if (!PFLGL.NOERRS) return Step::done;
  if (!put("op", 0, write ? "EWRIT" : "EDISP")) return Step::done;
  // r.first and r.last bound this statement's records, from the opening BWRIT or BDISP to this
  // closing record.
  r.last = a.nrec;
  return Step::done;
}

}  // namespace kel
