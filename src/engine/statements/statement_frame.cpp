/*
 * Carries out read, write and display statements from the Auxiliary records. QGSCRS runs
 * one_statement NST times, stopping at the first error. one_statement goes through read_records,
 * decide, size_statement, position, part_arrays, form_and_unit, move_to_file, echo and check_type,
 * then hands over to the read, write or display routine. A read in a later pass takes a shorter
 * path through later_pass_read. SSSCRS wraps each statement: it stages the coefficient's values
 * into the modules' memories, or lends the coefficient's own storage, calls QGSCRS for one
 * statement, then copies read values back.
 */
#include "engine/statements/statement_frame.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/auxiliary/auxiliary_damage.h"
#include "engine/auxiliary/statement_file.h"
#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/dxinc7.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/statements/file_versions.h"
#include "engine/statements/statement_outlets.h"
#include "engine/statements/statement_work.h"
#include "engine/statements/version_name_check.h"
#include "engine/tables/allocation.h"
#include "engine/tables/growth.h"
#include "engine/work_arrays.h"
#include "platform/records.h"
#include "platform/status.h"
#include "run/blocks/cinril.h"
#include "run/blocks/dthis.h"
#include "run/blocks/qgchel.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpri.h"
#include "services/checks.h"
#include "services/error_trace.h"
#include "services/line_output.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "text_files/how_much_data.h"

namespace kel {

namespace {

using i8 = std::int64_t;
constexpr std::string_view kName = "QGSCRS";

bool is(std::string_view text, std::string_view letter) { return text_eq(text, letter); }

// A record read through f; a failure is reported under QGSCRS.
template <class F>
bool got(i4 unit, Chars err, F&& f) {
  // f returns a record status; anything but kOk is reported under QGSCRS and gives false.
  const i4 st = f();
  if (st == rt::kOk) return true;
  report_record_read(st, unit, kName, err);
  return false;
}

// The part record of form S: element numbers, sets and chain lengths of the
// N arguments, K, min(K, 60) subset numbers, the nothing-stored flag.
i4 read_subset_part_record(i4 unit, i4 n, StatementInHand& s, i4& k) {
  rt::RecordReader r(unit);
  if (r.status() != rt::kOk) return r.status();
  const auto cnt = static_cast<std::size_t>(n);
  i4 stored = 0;
  char blanks[4];
  // Fields are read in record order, and a short record at any point gives kRecordTooShort. The
  // first 4 bytes are skipped.
  if (!r.get_bytes(blanks, 4) || !r.get_ints(std::span<i4>(s.ieint).first(cnt)) ||
      !r.get_ints(std::span<i4>(s.argset).first(cnt)) || !r.get_ints(std::span<i4>(s.nssmap).first(cnt)) ||
      !r.get_int(k))
    return rt::kRecordTooShort;
  // Only K clamped to 0..kMaxChain subset numbers are read; a larger K is refused by the caller.
  const auto listed = static_cast<std::size_t>(std::clamp<i4>(k, 0, kMaxChain));
  if (!r.get_ints(std::span<i4>(s.maplist).first(listed)) || !r.get_int(stored)) return rt::kRecordTooShort;
  s.nothing_stored = stored != 0;
  return rt::kOk;
}

// The file's form is one the records know (Header Array, text, GAMS, or none
// for a display), and a text file's order one of the three where values go
// by it: a write of one set's elements lists its names one a line and its
// records hold no order ("???").
bool known_form(const StatementInHand& s) {
  const DescriptionRecord& d = s.d;
  const std::string_view form = d.form.view(), order = d.order.view();
  // A write of one set's elements (CSTP "s") does not go by order.
  const bool by_order = !(s.write && is(d.CSTP.view(), "s"));
  // A text statement on a logical file must have order row, col or sso. Other text statements and
  // the other forms need no order.
  if (is(form, "t") && d.lfno > 0 && by_order) return is(order, "row") || is(order, "col") || is(order, "sso");
  return is(form, "t") || is(form, "h") || is(form, "g") || is(form, "?") || d.form.blank();
}

// Steps 2 to 5: the statement's records.
bool read_records(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  const i4 u = a.AXSUN;
  KindRecord kind;
  if (!got(u, err, [&] { return read_kind_record(u, kind); })) return false;
  s.number = kind.number;
  // A "wm" record is a write with a mapping: its mapping record is read, and the statement goes on
  // as "wr".
  if (is(kind.kind.view(), "wm")) {
    s.mapping = true;
    kind.kind = "wr";
    if (!got(u, err, [&] { return read_mapping_record(u, s.map); })) return false;
  }
  *a.WRDONE = false;
  if (is(kind.kind.view(), "rd")) {
    s.read = true;
  } else if (is(kind.kind.view(), "wr")) {
    s.write = true;
    *a.WRDONE = true;
    *a.WRIGNO = kind.number;
  } else if (is(kind.kind.view(), "ds")) {
    s.display = true;
  } else {
    frame_internal_error("E-Unexpected IGTYPE", err);
    return false;
  }
  if (!got(u, err, [&] { return read_description_record(u, s.d); })) return false;
  // A zero NWFLNO stands for the file just past the last one, NUMFL+1.
  if (s.d.NWFLNO == 0) s.d.NWFLNO = a.NUMFL + 1;
  if (!known_form(s)) {
    frame_internal_error("E-Unexpected FORM or TXOO", err);
    return false;
  }
  if (s.write) {
    // lname is blanked before its first lnlen characters are read, so nothing is left over from a
    // longer name.
    s.lname = " ";
    if (!got(u, err, [&] { return read_text_record(u, s.lname.sub(1, static_cast<std::size_t>(s.d.lnlen))); }))
      return false;
    s.nolname = s.lname.blank();
    // The marker text for a blank long name is turned back into a blank; nolname was taken before
    // this.
    if (s.lname == " % Blank long name %") s.lname = " ";
  }
  const i4 n = s.n();
  // For ACTP "s" and "c", the argument sets are the description's, with 0 past n. A "c" statement
  // also takes IEINT and the nothing-stored flag from its part record.
  if (is(s.d.ACTP.view(), "s") || is(s.d.ACTP.view(), "c")) {
    for (i4 i = 0; i < 7; ++i) s.argset[static_cast<std::size_t>(i)] = i < n ? s.d.sets[static_cast<std::size_t>(i)] : 0;
    if (is(s.d.ACTP.view(), "c")) {
      PartRecord pr;
      if (!got(u, err, [&] { return read_part_record(u, "c", n, pr); })) return false;
      s.ieint = pr.IEINT;
      s.nothing_stored = pr.nothing_stored;
    }
    return true;
  }
  if (!is(s.d.ACTP.view(), "S")) {
    frame_internal_error("E-Unexpected ACTP", err);
    return false;
  }
  i4 k = 0;
  // For ACTP "S", argument sets, element numbers, chain lengths and subset numbers all come from
  // the subset part record.
  if (!got(u, err, [&] { return read_subset_part_record(u, n, s, k); })) return false;
  if (k > kMaxChain) {
    frame_internal_error("E-MXMPSK too small", err);
    return false;
  }
  i8 total = 0;
  for (i4 i = 0; i < n; ++i) {
    const i4 m = s.nssmap[static_cast<std::size_t>(i)];
    // An argument fixed to one element (IEINT > 0) may not also have a chain.
    if (s.ieint[static_cast<std::size_t>(i)] > 0 && m != 0) {
      frame_internal_error("E-IEINT,NSSMAP error", err);
      return false;
    }
    // The absolute values of the chain lengths must add up to K; for example, lengths 2 and -1
    // need K 3.
    total += m < 0 ? -static_cast<i8>(m) : m;
  }
  TSTEQI(static_cast<i4>(std::min<i8>(total, std::numeric_limits<i4>::max())), k, "E 1 123", err);
  if (err.is_error()) {
    PERETM(kName, err);
    return false;
  }
  // Positive chains: each subset number becomes its map's start in SSMP less
  // 1; a number outside the subset table, or a map without a start, keeps a
  // value that no index reaches, so that the part copy refuses it.
  i4 cursor = 0;
  // cursor walks maplist across every chain, negative ones included, so each entry is read at its
  // offset in the record. Only entries of positive chains are rewritten.
  for (i4 i = 0; i < n; ++i) {
    if (s.ieint[static_cast<std::size_t>(i)] > 0) continue;
    const i4 m = s.nssmap[static_cast<std::size_t>(i)];
    for (i4 c = 0; c < (m < 0 ? -m : m); ++c, ++cursor) {
      if (m < 0) continue;
      i4& e = s.maplist[static_cast<std::size_t>(cursor)];
      const bool known = e >= 1 && e <= a.MMNSS && static_cast<std::size_t>(e) <= a.SSMPST.size() &&
                         a.SSMPST[static_cast<std::size_t>(e - 1)] >= 1;
      // For example, subset 4 with SSMPST(4) 120 becomes 119.
      e = known ? a.SSMPST[static_cast<std::size_t>(e - 1)] - 1 : std::numeric_limits<i4>::min();
    }
  }
  // The walk must have covered exactly K entries.
  TSTEQI(cursor, k, "E 1 154", err);
  if (err.is_error()) {
    PERETM(kName, err);
    return false;
  }
  return true;
}

// Step 6: whether the statement is carried out in this pass.
bool decide(const QgscrsArgs& a, const StatementInHand& s, Chars err, bool& ok) {
  ok = true;
  const bool up = s.d.upmode;
  bool d = false;
  if (s.read) {
    // In the preliminary pass, a read is done only when its pass letter is y. Later, it is skipped
    // in the first pass and first solution unless that letter is y, and it also needs the first
    // solution or an update letter y.
    if (QGPREI.PRELIM)
      d = is(s.d.pass.view(), "y");
    else
      d = !(!is(s.d.pass.view(), "y") && a.KPASS == 1 && a.KSOL == 1) && (a.FSTSOL || is(s.d.upletter.view(), "y"));
    // The statement's number must fit MMNIG and DOIG.
    if (s.number < 1 || s.number > a.MMNIG || static_cast<std::size_t>(s.number) > a.DOIG.count()) {
      frame_internal_error("E-Unexpected IGNO", err);
      ok = false;
      return false;
    }
    // A DOIG entry "n" turns this read off.
    if (is(a.DOIG.get(static_cast<std::size_t>(s.number)), "n")) d = false;
  } else if (s.display) {
    // A display is done only with DODS, and then in a display pass or in the first solution with
    // KSOL 1.
    d = a.DODS && (a.DSPASS || (a.FSTSOL && a.KSOL == 1));
  } else if (!up) {
    // A write outside update mode is done with DOWR, in a write pass or in the first solution with
    // KSOL 1.
    d = a.DOWR && (a.WRPASS || (a.FSTSOL && a.KSOL == 1));
  } else {
    // An update-mode write depends on ALTUPD: with it, DOWR or an update letter y is needed;
    // without it, DOWR alone.
    d = a.ALTUPD ? (a.DOWR || is(s.d.upletter.view(), "y")) : a.DOWR;
  }
  // No write or display is done in the preliminary pass.
  if ((s.write || s.display) && QGPREI.PRELIM) d = false;
  return d;
}

// A set number must fit MMNST and both the SSZ and SZUB tables.
bool set_ok(const QgscrsArgs& a, i4 set) {
  return set >= 1 && set <= a.MMNST && static_cast<std::size_t>(set) <= a.SSZ.size() &&
         static_cast<std::size_t>(set) <= a.SZUB.size();
}

// Step 7: the value count and the work arrays.
bool size_statement(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  // With CINRIL.word1, in the preliminary pass and without QGTPRI.prelim, the count uses the upper
  // bounds SZUB; otherwise it uses the sizes SSZ.
  const bool bounds = CINRIL.word1 && QGPREI.PRELIM && !QGTPRI.prelim;
  // The count is the product of the argument sets' sizes, 1 for a scalar; for example, sizes 3 and
  // 4 give 12.
  i8 count = 1;
  for (i4 i = 0; i < s.n(); ++i) {
    const i4 k = s.d.sets[static_cast<std::size_t>(i)];
    if (!set_ok(a, k) || a.SSZ[static_cast<std::size_t>(k - 1)] < 0) {
      frame_internal_error("E-Unexpected SSZ", err);
      return false;
    }
    count *= bounds ? a.SZUB[static_cast<std::size_t>(k - 1)] : a.SSZ[static_cast<std::size_t>(k - 1)];
    // The test runs after each factor, and each factor fits i4, so the i8 product cannot overflow
    // before it is caught.
    if (count > std::numeric_limits<i4>::max()) {
      frame_internal_error("E-Unexpected SSZ", err);
      return false;
    }
  }
  s.value_count = static_cast<i4>(count);
  // need is at least 1, so an empty coefficient still gets a work array.
  const i4 need = std::max(1, s.value_count);
  // The work array of the coefficient's type gets need entries, and the other type's array just 1.
  if (is(s.d.CSTP.view(), "r")) {
    KLARW(need, err);
    if (!err.is_error()) KLAIW(1, err);
  } else if (is(s.d.CSTP.view(), "i")) {
    KLAIW(need, err);
    if (!err.is_error()) KLARW(1, err);
  }
  if (err.is_error()) {
    PERET(kName);
    return false;
  }
  return true;
}

// Step 8: the coefficient's positions in the memories.
bool position(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  const i4 c = s.d.CSNO;
  const bool known = c >= 1 && c <= a.MMNCS && static_cast<std::size_t>(c) <= a.CSPOS.size();
  auto cspos = [&]() -> i4& { return a.CSPOS[static_cast<std::size_t>(c - 1)]; };
  // Without CINRIL.word1, or outside the preliminary pass, existing positions are only looked up.
  // Without CINRIL.word1 they become 1, where SSSCRS staged the values.
  if (!CINRIL.word1 || !QGPREI.PRELIM) {
    if (QGPREI.assigned && QGTPRI.prelim && known && !s.d.notmem) {
      s.pos = cspos();
      if (!a.ALTUPD && static_cast<std::size_t>(c) <= a.CSUPOS.size())
        s.upos = a.CSUPOS[static_cast<std::size_t>(c - 1)];
    }
    if (!CINRIL.word1) s.pos = s.upos = 1;
    return true;
  }
  if (!known) {
    frame_internal_error("E-Unexpected CSNO", err);
    return false;
  }
  // A coefficient already placed keeps its place.
  if (cspos() > 0) {
    s.pos = cspos();
    return true;
  }
  if (s.d.notmem) {
    frame_internal_error("E-CSOW/CSWKST problem", err);
    return false;
  }
  // Under QGTPRI.prelim, the argument sizes go into CSSZAS, one row of MMNCS entries per argument.
  // An index past the table is skipped.
  if (QGTPRI.prelim)
    for (i4 i = 0; i < s.n(); ++i) {
      const auto at = static_cast<std::size_t>(i) * static_cast<std::size_t>(a.MMNCS) + static_cast<std::size_t>(c - 1);
      if (at < a.CSSZAS.size()) a.CSSZAS[at] = a.SSZ[static_cast<std::size_t>(s.d.sets[static_cast<std::size_t>(i)] - 1)];
    }
  const i4 count = s.value_count;
  if (is(s.d.CSTP.view(), "r")) {
    // A new coefficient goes just after everything placed so far; for example, RTOTAL 50 and 12
    // values give CSPOS 51 and RTOTAL 62.
    cspos() = QGTPRI.RTOTAL + 1;
    QGTPRI.RTOTAL += count;
    // The memory is grown to the new total, plus 1 when count is 0, so that even an empty
    // coefficient's position lies inside it.
    QGINCP(QGTPRI.RTOTAL + std::max(1, count) - count, DXINC4.DRCMEM, "DRCMEM", err);
  } else if (is(s.d.CSTP.view(), "i")) {
    cspos() = QGTPRI.ITOTAL + 1;
    QGTPRI.ITOTAL += count;
    QGINCP(QGTPRI.ITOTAL + std::max(1, count) - count, DXINC4.DICMEM, "DICMEM", err);
  } else {
    frame_internal_error("E-Unexpected CSTP", err);
    return false;
  }
  if (err.is_error()) {
    PERET(kName);
    return false;
  }
  s.pos = cspos();
  return true;
}

// Whether the part arrays take their extents from the upper bounds SZUB
// (else from the sizes SSZ).
bool extents_from_bounds() { return !QGPREI.PRELIM && !(QGTPRI.prelim && QGPREI.assigned); }

// Step 12: the part arrays.
void part_arrays(const QgscrsArgs& a, StatementInHand& s) {
  const bool bounds = extents_from_bounds();
  for (i4 i = 0; i < 7; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Every dimension past the n arguments stays 1, with set and chain 0, so code that loops over
    // all 7 dimensions treats it as size 1.
    s.extent[at] = s.start[at] = s.count[at] = s.size[at] = 1;
    s.elnum[at] = 0;
    if (i >= s.n()) {
      s.argset[at] = 0;
      s.nssmap[at] = 0;
      continue;
    }
    const auto k = static_cast<std::size_t>(s.d.sets[at] - 1);
    // The extent is at least 1 even for an empty set.
    s.extent[at] = std::max(1, bounds ? a.SZUB[k] : a.SSZ[k]);
    s.size[at] = a.SSZ[k];
    s.count[at] = a.SSZ[k];
    // ACTP "s" covers every element of each set.
    if (is(s.d.ACTP.view(), "s")) continue;
    // A fixed element sets both start and elnum, with a count of 1.
    if (s.ieint[at] >= 1) {
      s.start[at] = s.elnum[at] = s.ieint[at];
      s.count[at] = 1;
    } else if (is(s.d.ACTP.view(), "S")) {
      // For "S", the count is the size of the argument's subset, or 0 for an unknown set number.
      const i4 sub = s.argset[at];
      s.count[at] = set_ok(a, sub) ? a.SSZ[static_cast<std::size_t>(sub - 1)] : 0;
    }
  }
}

bool blank_slot_one(const QgscrsArgs& a, i4 lfno) {
  // An lfno out of range gives false; a known file whose AFN name is all blank gives true.
  if (lfno < 1 || lfno > a.MMNFL || static_cast<std::size_t>(lfno) > a.AFN.count()) return false;
  return len_trim(a.AFN.get(static_cast<std::size_t>(lfno))) == 0;
}

// Step 11: the form of the file and the unit; false when the statement
// fails. A write that the skip tests drop sets drop.
bool form_and_unit(const QgscrsArgs& a, StatementInHand& s, bool& drop, Chars err) {
  const bool up = s.d.upmode;
  s.lfno = s.d.lfno;
  s.header = s.d.header.view();
  s.slot = a.WRFSNO;
  s.hunit = a.RDUN;
  // A Header Array form keeps its logical file and header.
  if (is(s.d.form.view(), "h")) {
    s.form = 'h';
  } else if (!up) {
    s.form = 't';
    // A text read in a later pass (LATPAS) instead reads the update header as Header Array from
    // file NWFLNO.
    if (s.read && a.LATPAS) {
      s.form = 'h';
      s.header = s.d.upheader.view();
      s.lfno = s.d.NWFLNO;
    }
  } else {
    // An update-mode write is always Header Array to file NUMFL+1, using slot 5 when WRFSNO is 2.
    s.form = 'h';
    if (s.d.NWFLNO != a.NUMFL + 1) {
      frame_internal_error("E-Unexpected NWFLNO", err);
      return false;
    }
    s.lfno = s.d.NWFLNO;
    if (a.WRFSNO == 2) s.slot = 5;
  }
  if (s.form == 't') {
    // A text statement on lfno -1, or on a file whose name is blank, uses unit 0. A read on -1 is
    // marked termread and is replayed in the first pass and solution once QGPREI.assigned is set.
    if (!up && (s.lfno == -1 || blank_slot_one(a, s.lfno))) {
      s.unit = 0;
      if (s.read && s.lfno == -1) {
        s.termread = true;
        if (a.KPASS == 1 && a.KSOL == 1 && QGPREI.assigned) {
          replay_terminal_read(s, err);
          if (err.is_error()) return false;
        }
      }
    } else {
      s.unit = s.read ? a.RDUN : a.WRUN;
    }
  }
  if (!s.write) return true;
  // Outside the first solution with WRGATE 1, a non-update write is dropped unless it is text on
  // unit 0.
  if (!up && !(a.FSTSOL && a.WRGATE == 1) && (s.form == 'h' || s.unit != 0)) drop = true;
  // An update write with pass letter n is dropped in the last pass and solution unless UDLAST is
  // set.
  if (up && is(s.d.pass.view(), "n") && !a.UDLAST && a.KPASS == a.LASTPS && a.KSOL == a.LASTSL) drop = true;
  return true;
}

// Step 14: the version of the statement's logical file on the data unit.
bool move_to_file(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  // There is nothing to open when there is no file, when text goes to unit 0, or when the header
  // unit is not RDUN.
  if (s.lfno <= 0 || (s.form != 'h' && s.unit == 0) || s.hunit != a.RDUN) return true;
  const std::string_view form = s.form == 'h' ? "h" : "t";
  // A file already open as LFNORD or LFNOWR is not opened again.
  if (s.read && s.lfno != *a.LFNORD) {
    open_for_reading(s.lfno, *a.LFNORD, a.RDFSNO, a.MMNFL, a.AFN, a.AFS, a.RDUN, form, err);
  } else if (s.write && s.lfno != *a.LFNOWR) {
    i4 recl = 0;
    // A text file takes its record length from FLRLS, or 0 when there is none.
    if (s.form == 't' && static_cast<std::size_t>(s.lfno) <= a.FLRLS.size())
      recl = std::max(0, a.FLRLS[static_cast<std::size_t>(s.lfno - 1)]);
    open_for_writing(s.lfno, *a.LFNOWR, a.LFFOWR, s.slot, a.MMNFL, a.AFN, a.AFS, a.WRUN, form, recl, err);
    // A text data file's lines are never wrapped, so that what is written reads back.
    const bool text = static_cast<std::size_t>(s.lfno) <= a.FLFM.count() &&
                      is(a.FLFM.get(static_cast<std::size_t>(s.lfno)), "t");
    i4 width = a.WRUN;
    // The width is set on WRUN: kTextFileWidth for a text data file, 80 for any other.
    if (!err.is_error()) KLUNIT(text ? "w" + std::to_string(kTextFileWidth) : "w80", width, err);
  }
  if (err.is_error()) {
    PERET(kName);
    return false;
  }
  return true;
}

// Step 16: the echo of the statement.
bool echo(const QgscrsArgs& a, const StatementInHand& s, Chars err) {
  if (!a.ECHO1) return true;
  const std::string_view name = s.d.name.view();
  // An update-mode write, or a write with neither a coefficient nor set elements, echoes nothing.
  if (s.read)
    KLTO1("Reading '%t'", name, 0, err);
  else if (s.display)
    KLTO1("Displaying '%t'", name, 0, err);
  else if (!s.d.upmode && s.d.CSNO > 0)
    KLTO1("Writing '%t'", name, 0, err);
  else if (!s.d.upmode && is(s.d.CSTP.view(), "s"))
    KLTO1("Writing elements of set '%t'", name, 0, err);
  if (!err.is_error()) return true;
  PERET(kName);
  return false;
}

// Step 18's checks of the coefficient's type and position.
bool check_type(const StatementInHand& s, Chars err) {
  // The position and memory size are printed before the internal error; if printing fails, only
  // the trace is left.
  auto out_of_range = [&](std::string_view tmpl, i4 size) {
    KLTO2(tmpl, R"(\x)", "", "", s.pos, size, err);
    if (err.is_error()) return PERET(kName);
    frame_internal_error("E-CSPOS out of range", err);
  };
  if (is(s.d.CSTP.view(), "r")) {
    // An update-mode write with update letter y takes its values from the update memory that
    // SSSCRS staged, so RCMEM is not tested.
    const bool from_updates = s.write && s.d.upmode && is(s.d.upletter.view(), "y");
    if (!s.d.notmem && !from_updates && (s.pos < 1 || s.pos > DXINC4.DRCMEM)) {
      out_of_range(R"(\n \%\% CSPOS=%i, DRCMEM=%i, CSPOS out of range)", DXINC4.DRCMEM);
      return false;
    }
  } else if (is(s.d.CSTP.view(), "i")) {
    // Integer coefficients must be in memory and have at most 2 arguments.
    if (s.d.notmem) {
      frame_internal_error("E-Integers should be in memory", err);
      return false;
    }
    if (s.n() >= 3) {
      frame_internal_error("E-Int coeffs must have dim at most 2 here", err);
      return false;
    }
    if (s.pos < 1 || s.pos > DXINC4.DICMEM) {
      out_of_range(R"(\n \%\% CSPOS=%i, DICMEM=%i, CSPOS out of range)", DXINC4.DICMEM);
      return false;
    }
  }
  return true;
}

void free_work_arrays(const StatementInHand& s, Chars err) {
  // Only types r and i got work arrays in size_statement, so only they free them.
  if (!is(s.d.CSTP.view(), "r") && !is(s.d.CSTP.view(), "i")) return;
  KLDRW(err);
  if (!err.is_error()) KLDIW(err);
  if (err.is_error()) PERET(kName);
}

// One statement from its records to its end.
void one_statement(const QgscrsArgs& a, std::string_view letters, Chars err) {
  StatementInHand s;
  s.letters = letters;
  if (!read_records(a, s, err)) return;
  bool ok = true;
  // DTHIS.word1 keeps whether this statement was done; one_staged_statement reads it after QGSCRS
  // returns.
  DTHIS.word1 = decide(a, s, err, ok);
  if (!ok || !DTHIS.word1) return;
  if (!size_statement(a, s, err)) return;
  if (s.d.CSNO > 0 && !position(a, s, err)) return;
  // A read after the first solution, outside the preliminary pass and without ALTUPD, skips the
  // form and file steps and goes to later_pass_read.
  if (s.read && !a.FSTSOL && !QGPREI.PRELIM && !a.ALTUPD) {
    part_arrays(a, s);
    later_pass_read(a, s, err);
    if (!err.is_error()) free_work_arrays(s, err);
    return;
  }
  if (s.d.upmode && !s.write) return frame_internal_error("E-Expected write in update mode", err);
  bool drop = false;
  // A display goes to the Display file: no form, unit or file version.
  if (!s.display && !form_and_unit(a, s, drop, err)) return;
  part_arrays(a, s);
  // A dropped write still frees its work arrays.
  if (drop) return free_work_arrays(s, err);
  if (s.write) {
    // The long name is written before the file is moved to.
    write_long_name(a, s, err);
    if (err.is_error()) return;
  }
  if (!s.display && !move_to_file(a, s, err)) return;
  if (at_terminal(s) && !terminal_log_on(s, err)) return;
  if (!echo(a, s, err)) return;
  if (!check_type(s, err)) return;
  // The values may take long to read or write: what the run has done so far shows first.
  show_progress();
  if (s.read)
    read_statement(a, s, err);
  else if (s.write)
    write_statement(a, s, err);
  else
    display_statement(a, s, err);
  if (err.is_error()) return;
  free_work_arrays(s, err);
}

}  // namespace

// Gives the lent storage when SSSCRS lends the coefficient's own values, and RCMEM otherwise.
std::span<float> real_memory(const QgscrsArgs& a) { return a.lent ? a.LENT : DXINC4.rcmem(); }

void frame_internal_error(std::string_view text, Chars err) { fault_in_statement(kName, text, err); }

void QGSCRS(const QgscrsArgs& a, Chars err) {
  if (!is(a.caller, "qg") && !is(a.caller, "dx")) {
    err = "E-Unexpected CALLER";
    KLPGER(0, err);
    return PERETM(kName, err);
  }
  const RecordsInHand records(a.AXSUN);
  // The levels letters from QGCHEL are used only when KSOL is 1 in the first solution; otherwise
  // "nnnn".
  const std::string_view letters = (a.KSOL == 1 && a.FSTSOL) ? QGCHEL.levels.view() : std::string_view("nnnn");
  for (i4 k = 1; k <= a.NST; ++k) {
    one_statement(a, letters, err);
    if (err.is_error()) return;
  }
}

namespace {

void ssscrs_internal_error(std::string_view text, Chars err) { fault_in_statement("SSSCRS", text, err); }

// Makes the memory of the coefficient's type hold n values and, when copy
// is set, copies the coefficient's values into it from position 1. A lent
// storage holds them already: the memory is only sized.
bool stage(const SsscrsArgs& a, std::string_view cstp, i4 csno, i4 n, bool copy, bool lent, Chars err) {
  // The memory of type cstp is sized to n entries, at least 1.
  if (is(cstp, "r")) ALLRCM("?", std::max(1, n), err);
  if (is(cstp, "i")) ALLICM("?", std::max(1, n), err);
  if (!err.is_error() && copy && !lent)
    coefficient_store().to_memory(a.MMNST, a.SSZ, csno, DXINC4.DRCMEM, DXINC4.rcmem(), DXINC4.DICMEM, DXINC4.icmem(),
                                  err);
  return !err.is_error();
}

// The storage of a real coefficient of nv values that the statement can
// work on in place of its copy at position 1 of RCMEM: only where the part
// arrays see it with its own sizes, so that every position of the statement
// is a position of the storage.
std::span<float> lendable(const SsscrsArgs& a, std::string_view cstp, i4 csno, i4 nv, bool upmode) {
  const auto in_place = coefficient_store().in_place;
  // Nothing is lent without in_place, for a non-real type, in update mode, for an empty
  // coefficient, or when part extents come from SZUB.
  if (in_place == nullptr || !is(cstp, "r") || upmode || nv <= 0 || extents_from_bounds()) return {};
  const std::span<float> values = in_place(a.MMNST, a.SSZ, csno);
  // Only a storage of exactly nv values is lent.
  return values.size() == static_cast<std::size_t>(nv) ? values : std::span<float>();
}

bool stage_updates(const SsscrsArgs& a, i4 csno, i4 n, Chars err) {
  ALLUCM("?", std::max(1, n), err);
  if (!err.is_error()) coefficient_store().updates(a.MMNST, a.SSZ, csno, DXINC7.DUCMEM, DXINC7.ucmem(), err);
  return !err.is_error();
}

// One statement of SSSCRS.
void one_staged_statement(const SsscrsArgs& a, Chars err) {
  Text<2> kind;
  Text<1> actp, cstp, upletter;
  i4 csno = 0;
  bool upmode = false;
  QGR3TI(a.AXSUN, kind, csno, actp, upmode, cstp, upletter, err);
  if (err.is_error()) return PERET("SSSCRS");
  const bool rd = kind == "rd", wr = kind == "wr";
  if (!rd && !wr && !(kind == "ds") && !(kind == "wm")) return ssscrs_internal_error("E-Unexpected IGTYPE", err);
  if (upmode && !wr) return ssscrs_internal_error("E-Expect wr in UPDMOD", err);
  i4 nv = 0;
  std::span<float> lent;
  if (csno > 0) {
    nv = coefficient_store().size(csno, err);
    if (err.is_error()) return PERET("SSSCRS");
    lent = lendable(a, cstp.view(), csno, nv, upmode);
    const bool lending = !lent.empty();
    // Values are copied in for every non-update statement except a read with ACTP "s". A lent
    // storage is only sized.
    if (!stage(a, cstp.view(), csno, nv, !upmode && (!rd || !(actp == "s")), lending, err)) return PERET("SSSCRS");
    // A later-pass read with update letter y also stages the update memory.
    if (rd && !upmode && upletter == "y" && !a.FSTSOL && !QGPREI.PRELIM && !stage_updates(a, csno, nv, err))
      return PERET("SSSCRS");
    // An update-mode write stages the updates when its letter is y; otherwise it copies the values
    // into the memory of its type.
    if (wr && upmode) {
      const bool ok =
          upletter == "y" ? stage_updates(a, csno, nv, err) : stage(a, cstp.view(), csno, nv, true, false, err);
      if (!ok) return PERET("SSSCRS");
    }
  }
  // UCMEM is given at least one entry before QGSCRS is called.
  if (!DXINC7.allocated) {
    ALLUCM("?", 1, err);
    if (err.is_error()) return PERET("SSSCRS");
  }
  // The call covers one statement, with a single-entry RCOW.
  QgscrsArgs q{a, 0, {}, 0, {}, false, {}};
  q.NST = 1;
  q.DUCMEM = DXINC7.DUCMEM;
  q.UCMEM = DXINC7.ucmem();
  float rcow[1] = {0.0f};
  q.DRCOW = 1;
  q.RCOW = rcow;
  q.lent = !lent.empty();
  q.LENT = lent;
  QGSCRS(q, err);
  if (err.is_error()) return PERET("SSSCRS");
  // Values are copied back only after a done, non-update read of a coefficient.
  if (csno <= 0 || !rd || !DTHIS.word1 || upmode) return;
  // The memory of the coefficient's type must still hold all nv values.
  const bool fits = (cstp == "i" && nv <= DXINC4.DICMEM) || (cstp == "r" && nv <= DXINC4.DRCMEM);
  if (!fits) return ssscrs_internal_error("E-DRCMEM/DICMEM problem", err);
  if (!DXINC4.iallocated) ALLICM("?", 1, err);
  if (!err.is_error() && !DXINC4.rallocated) ALLRCM("?", 1, err);
  // A lent storage holds the values read already.
  if (!err.is_error() && !q.lent)
    coefficient_store().from_memory(a.MMNST, a.SSZ, csno, DXINC4.DRCMEM, DXINC4.rcmem(), DXINC4.DICMEM,
                                    DXINC4.icmem(), err);
  if (err.is_error()) PERET("SSSCRS");
}

}  // namespace

void SSSCRS(const SsscrsArgs& a, Chars err) {
  const RecordsInHand records(a.AXSUN);
  // With CINRIL.word1 off, position() puts every coefficient at position 1 of its memory, where
  // stage copied it.
  CINRIL.word1 = false;
  for (i4 k = 1; k <= a.NST; ++k) {
    one_staged_statement(a, err);
    if (err.is_error()) return;
  }
}

}  // namespace kel
