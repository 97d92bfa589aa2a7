/*
 * Implements the three name lookups as GICFD searches of the given tables. QBSMST and QBSMIX
 * report faults at the token's position; QBSMCV reports nothing. Each routine returns through
 * PERET, or PERETM, as soon as err is set.
 */
#include "extra/parse/name_lookups.h"

#include <algorithm>

#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "services/array_utils.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr i4 kIndexLength = 12;

}  // namespace

void QBSMST(std::string_view name, i4 pos, i4 mmnst, i4 numst, CharArrayRef stnm, bool record, i4 cap, i4 at,
            std::span<i4> list, i4 unit, i4& setno, const StatementSource& src, Chars err) {
  auto failed = [] { PERET("QBSMST"); };
  bool found = false;
  i4 k = 0;
  GICFD(name, mmnst, stnm, 1, numst, found, k, err);
  if (err.is_error()) return failed();
  if (record) {
    // at is checked against 1 and against the smaller of cap and the length of list before
    // list(at) is written; a failed check returns through PERETM.
    TSTLEI(1, at, "E 7 110", err);
    if (!err.is_error()) TSTLEI(at, std::min(cap, static_cast<i4>(list.size())), "E 7 120", err);
    if (err.is_error()) return PERETM("QBSMST", err);
  }
  setno = found ? k : 0;
  // The recorded list keeps -1 for an unknown set, while setno gets 0.
  if (record) list[static_cast<std::size_t>(at - 1)] = found ? k : -1;
  if (found) return;
  QBSME2(QBSDI.LINNUM, pos, src, err);
  if (!err.is_error()) explain_to(unit, {.p1 = " Unknown set."}, err);
  if (err.is_error()) failed();
}

void QBSMCV(std::string_view name, bool& found, Chars kind, i4& number, i4 mmncs, i4 numcs, CharArrayRef csnm,
            i4 mmnvr, i4 numvr, CharArrayRef vrnm, Chars err) {
  auto failed = [] { PERET("QBSMCV"); };
  i4 k = 0;
  GICFD(name, mmncs, csnm, 1, numcs, found, k, err);
  if (err.is_error()) return failed();
  // Coefficients are searched first, so a name found in both tables is taken as a coefficient.
  if (found) {
    kind = "c";
    number = k;
    return;
  }
  GICFD(name, mmnvr, vrnm, 1, numvr, found, k, err);
  if (err.is_error()) return failed();
  kind = found ? "v" : " ";
  number = found ? k : 0;
}

void QBSMIX(std::string_view name, i4 len, i4 pos, i4& id, i4 mmnin, i4& nin, CharArrayRef innames, i4 mminsk,
            i4& tpinsk, std::span<i4> ids, CharArrayRef names, const StatementSource& src, Chars err) {
  auto failed = [] { PERET("QBSMIX"); };
  id = 0;
  // len is clamped to at least 1 and at most the name's length, so the first character is always
  // tested.
  std::string_view index = name.substr(0, static_cast<std::size_t>(std::clamp<i4>(len, 1, static_cast<i4>(name.size()))));
  bool letter = false;
  KLISLT(index.substr(0, 1), letter);
  if (!letter) syntax_fault(pos, {.p1 = " Index names must begin with a letter."}, src, err);
  if (err.is_error()) return failed();
  // An overlong index is reported and then cut to 12 characters, so the searches below use only
  // its first 12.
  if (static_cast<i4>(index.size()) > kIndexLength) {
    syntax_fault(pos, {.p1 = " Indices are limited to %i characters.", .n1 = kIndexLength}, src, err);
    if (err.is_error()) return failed();
    index = index.substr(0, kIndexLength);
  }
  bool found = false;
  i4 k = 0;
  // The statement's own table is searched first; a repeat of an active index is a semantic fault.
  GICFD(index, mminsk, names, 1, tpinsk, found, k, err);
  if (!err.is_error() && found) semantic_fault(pos, {.p1 = " Index is already active."}, src, err);
  if (err.is_error()) return failed();

  // A full table is the statement's fault: it is reported at the index,
  // which is not entered, and the caller gives up the statement.
  const i4 room = std::min({mminsk, static_cast<i4>(ids.size()), static_cast<i4>(names.count())});
  // room is the smallest of mminsk and the sizes of ids and names, so neither array is written
  // past its end.
  if (tpinsk >= room) {
    semantic_fault(pos, {.p1 = " At most %i ALL quantifiers are allowed in one statement.", .n1 = mminsk}, src, err);
    if (err.is_error()) failed();
    return;
  }
  // An index already known to the translation keeps its identifier k; a new one is appended as nin
  // + 1.
  GICFD(index, mmnin, innames, 1, nin, found, k, err);
  if (err.is_error()) return failed();
  if (!found) {
    // The check comes before nin is raised, so a full table is left unchanged.
    if (nin >= std::min(mmnin, static_cast<i4>(innames.count()))) {
      semantic_fault(pos, {.p1 = " At most %i different index names are allowed in the extra statements.", .n1 = mmnin},
                     src, err);
      if (err.is_error()) failed();
      return;
    }
    k = ++nin;
    innames(static_cast<std::size_t>(k)) = index;
  }
  // Example: a statement's first index i, new to a translation with nin 3, gets innames(4) = i,
  // tpinsk 1, names(1) = i, ids(1) = 4 and id 4.
  ++tpinsk;
  names(static_cast<std::size_t>(tpinsk)) = index;
  id = k;
  ids[static_cast<std::size_t>(tpinsk - 1)] = id;
}

}  // namespace kel
