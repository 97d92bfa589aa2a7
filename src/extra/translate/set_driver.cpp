/*
 * Drives one xset statement from parse to file. QBSST parses into a NewSet and the shared tables.
 * While the statement stays valid, assigned_values checks the coefficients the set depends on and
 * the bound checks run. The set's index and element fields are then stored, the coefficients the
 * statement needs are appended to CSRIG, and QBCDST writes the set group. A 'c' construction
 * implies one subset and a 'u', 'i' or '=' construction implies two; their map places are set with
 * next_map_start and each is written with QBCDSS. A rejected statement returns after the parse or
 * the value check with nothing written.
 */
#include "extra/translate/set_driver.h"

#include <algorithm>

#include "extra/encode/set_encoders.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/set_statement.h"
#include "extra/translate/map_places.h"
#include "services/checks.h"
#include "services/error_trace.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGPEST";

std::size_t at(i4 i) { return static_cast<std::size_t>(i); }

// The new set's values of the SET parser, kept between the parse and the encoding.
struct NewSet {
  i4 number = 0;
  Text<1> szst;
  i4 elfn = 0;
  Text<4> elhd;
  // szcn, iscn and iecn are coefficient numbers; a value of 0 or less is skipped both by
  // assigned_values and by the CSRIG step.
  i4 szcn = 0, iscn = 0, iecn = 0, isin = 0, iein = 0;
  Text<6> stem;
  Text<1> construction;
  i4 condition = 0;
  // The implied subsets.
  i4 lastss = 0;
  Text<4> ssheader;
  i4 ssfile = 0;
  Text<1> sskind;
};

// The coefficients the new set depends on, by their assigned values: a
// coefficient without values makes the statement invalid, one with only
// some values gives a warning.
void assigned_values(const QgpestArgs& a, const NewSet& s, Chars err) {
  bool warned = false;
  // Each positive coefficient is looked up in CSAS. "a" passes silently, "n" rejects the statement
  // and marks the translation as failed, "s" only warns, and any other code is an internal fault.
  for (const i4 coef : {s.szcn, s.iscn, s.iecn}) {
    if (coef <= 0) continue;
    const std::string_view csas = a.csas.get(at(coef));
    const bool none = text_eq(csas, "n"), some = text_eq(csas, "s");
    if (!none && !some && !text_eq(csas, "a")) return internal_fault(kName, "E-Unexpected CSAS", err);
    if (!none && !some) continue;
    explain({.p1 = "\\n Coefficient '%t' used in \"extra\" statement",
             .p2 = " to define set '%t'.",
             .t1 = a.csnm.get(at(coef)),
             .t2 = a.stnm.get(at(s.number))},
            err);
    if (!err.is_error())
      explain({.p1 = none ? "\\%\\% Semantic problem. No values have been %s"
                          : "\\%\\%WARNING Only some values have been %s",
               .t1 = "assigned to this coefficient."},
              err);
    if (err.is_error()) return PERET(kName);
    // Clearing STMTOK makes QGPEST write nothing, and clearing NOERRS makes QGPEND stop the run.
    if (none) {
      QBSDL.STMTOK = false;
      PFLGL.NOERRS = false;
    } else {
      i4 one = 1;
      KLWRN("in", one);
      warned = true;
    }
  }
  // Set after the loop so that one text covers any number of partly assigned coefficients; it
  // stays in err even when another coefficient cleared STMTOK.
  if (warned) err = "W-Only some values assigned to coefficient in \"extra\" set statement";
}

// Appends a coefficient the statement needs to CSRIG.
bool needed(const QgpestArgs& a, i4 coef, Chars err) {
  Text<70> own;
  // The bound check writes into own so that err, which may already hold the warning of
  // assigned_values, changes only when the check fails; numrig + 1 must fit both DCSRIG and the
  // span.
  INCPAR(a.numrig + 1, std::min(a.dcsrig, static_cast<i4>(a.csrig.size())), "DCSRIG", own);
  if (own.is_error()) {
    err = own.view();
    PERET(kName);
    return false;
  }
  // numrig is raised first and then used as a 1-based position: with numrig 3, coef lands in
  // csrig[3], the fourth entry.
  a.csrig[at(++a.numrig) - 1] = coef;
  return true;
}

void map_end(const QgpestArgs& a, i4 ss) { next_map_start(a.ssmpst, a.ssltsn, a.szub, ss); }

}  // namespace

void QGPEST(const QgpestArgs& a, Chars err) {
  // The statement's own entry in the statement table, taken before QBSST, which receives NUMIG by
  // reference.
  const i4 own_entry = a.numig;
  NewSet s;
  bool eot = false;
  QBSST({.eot = eot, .mmnst = a.mmnst, .numst = a.numst, .stnm = a.stnm, .elad = a.elad, .szub = a.szub,
         .stelst = a.stelst, .stlb = a.stlb, .sttp = a.sttp, .mmel = a.mmel, .mmel_name = "MMEL",
         .neluse = a.neluse, .stel = a.stel, .mmnfl = a.mmnfl, .numfl = a.numfl, .fllnam = a.fllnam,
         .fltyp = a.fltyp, .flfm = a.flfm, .mmncs = a.mmncs, .numcs = a.numcs, .csnm = a.csnm, .cnin = a.cnin,
         .cstp = a.cstp, .notpar = a.notpar, .csow = a.csow, .mmnvr = a.mmnvr, .numvr = a.numvr, .vrnm = a.vrnm,
         .mmnss = a.mmnss, .numss = a.numss, .ssltsn = a.ssltsn, .ssbgsn = a.ssbgsn, .newset = s.number,
         .szst = s.szst.chars(), .elfn = s.elfn, .elhd = s.elhd.chars(), .szcn = s.szcn, .iscn = s.iscn,
         .iecn = s.iecn, .isin = s.isin, .iein = s.iein, .stem = s.stem.chars(),
         .construction = s.construction.chars(), .mmnig = a.mmnig, .numig = a.numig, .igtype = a.igtype,
         .lastss = s.lastss, .ssheader = s.ssheader.chars(), .ssfile = s.ssfile, .sskind = s.sskind.chars(),
         .condition = s.condition, .src = a.src},
        err);
  if (err.is_error()) return PERET(kName);
  // A statement text that ends before the statement is complete is an internal fault here, not a
  // parse fault.
  if (eot) return internal_fault(kName, "E-EOF error", err);
  // The value check runs only for a statement the parser accepted, and it may itself reject the
  // statement.
  if (QBSDL.STMTOK) {
    assigned_values(a, s, err);
    if (err.is_error()) return;
  }
  if (!QBSDL.STMTOK) return;

  const std::size_t k = at(s.number);
  // Every bound is checked before anything is stored: the set number against each per-set array,
  // NUMIG against the statement table, and NUMSS + 1 against SSMPST, which map_end writes.
  TSTLEI(s.number, std::min({static_cast<i4>(a.stiscn.size()), static_cast<i4>(a.stiecn.size()),
                             static_cast<i4>(a.stisin.size()), static_cast<i4>(a.stiein.size()),
                             static_cast<i4>(a.stistm.count()), static_cast<i4>(a.stelhd.count()),
                             static_cast<i4>(a.stelfn.size())}),
         "E 7 810", err);
  if (!err.is_error())
    TSTLEI(a.numig, std::min(a.mmnig, static_cast<i4>(a.ncsrig.size())), "E 7 820", err);
  if (!err.is_error()) TSTLEI(a.numss + 1, static_cast<i4>(a.ssmpst.size()), "E 7 830", err);
  if (err.is_error()) return PERETM(kName, err);
  // Stored before the subsets are written, since QBCDSS reads the index fields of each implied
  // subset's smaller set, and that set may be the new one.
  a.stiscn[k - 1] = s.iscn;
  a.stiecn[k - 1] = s.iecn;
  a.stisin[k - 1] = s.isin;
  a.stiein[k - 1] = s.iein;
  a.stistm(k) = s.stem.view();
  a.stelhd(k) = s.elhd.view();
  a.stelfn[k - 1] = s.elfn;

  // Counts from the own entry through NUMIG are cleared, with the lower bound held at 1, before
  // the own entry counts the coefficients appended below.
  for (i4 i = std::max(own_entry, 1); i <= a.numig; ++i) a.ncsrig[at(i) - 1] = 0;
  i4& ncsrig = a.ncsrig[at(own_entry) - 1];
  const std::string_view type = a.sttp.get(k);
  // An "n" set needs only its size coefficient; an "i" set needs its start and end coefficients,
  // so with both present NCSRIG of the own entry ends at 2.
  if (text_eq(type, "n")) {
    if (s.szcn > 0) {
      if (!needed(a, s.szcn, err)) return;
      ncsrig = 1;
    }
  } else if (text_eq(type, "i")) {
    for (const i4 coef : {s.iscn, s.iecn}) {
      if (coef <= 0) continue;
      if (!needed(a, coef, err)) return;
      ++ncsrig;
    }
  } else {
    return internal_fault(kName, "E-Unexpected STTP", err);
  }

  QBCDST({.exsun = a.exsun, .setno = s.number, .mmnst = a.mmnst, .stnm = a.stnm, .szub = a.szub,
          .stelst = a.stelst, .sttp = a.sttp, .szst = s.szst.view(), .elfn = s.elfn, .elhd = s.elhd.view(),
          .szcn = s.szcn, .iscn = s.iscn, .iecn = s.iecn, .isin = s.isin, .iein = s.iein, .stem = s.stem.view()},
         err);
  if (err.is_error()) return PERET(kName);
  // Marked once the set group is on the file, so that QGPEND ends the file with its "dn" record.
  a.exsact = true;

  // The implied subsets: one for a difference; two for a union, an
  // intersection and an equality, each map after the one before it.
  i4 first = 0;
  // Worked case for a union with NUMSS 5: map_end(4) sets SSMPST(5) from SSMPST(4) plus the SZUB
  // of subset 4's smaller set, e.g. 100 + 10 = 110. Then map_end(5) sets SSMPST(6), e.g. 110 + 20
  // = 130, and subsets 4 and 5 are written.
  switch (s.construction[0]) {
    case 'c': first = a.numss; break;
    case 'u':
    case 'i':
    case '=':
      first = a.numss - 1;
      map_end(a, first);
      break;
    // Any other construction implies no subset; the set group has already been written.
    default: return;
  }
  map_end(a, a.numss);
  for (i4 ss = first; ss <= a.numss; ++ss) {
    const i4 small = a.ssltsn[at(ss) - 1];
    // Implied subsets have no element-number file (0) and a blank header, and take the index
    // fields of their smaller set.
    QBCDSS({.exsun = a.exsun, .ssno = ss, .mmnss = a.mmnss, .ssltsn = a.ssltsn, .ssbgsn = a.ssbgsn,
            .kind = s.sskind.view(), .flno = 0, .header = "    ", .iscn = a.stiscn[at(small) - 1],
            .iecn = a.stiecn[at(small) - 1], .isin = a.stisin[at(small) - 1], .iein = a.stiein[at(small) - 1],
            .mmnst = a.mmnst, .stnm = a.stnm, .sttp = a.sttp, .stelst = a.stelst, .selection = true},
           err);
    if (err.is_error()) return PERET(kName);
  }
}

}  // namespace kel
