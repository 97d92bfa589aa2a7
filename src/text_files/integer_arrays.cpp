/*
 * Reads and writes a whole D1 x D2 integer array, or a rectangular part of it, on a text data file
 * or the terminal. RWI2TX checks the part against the extents and has TXPHMD handle the "how much
 * data" line, which tells whether this is a read or a write and whether the unit is the terminal.
 * A read goes to R2IATX. A write goes row by row or column by column through KLOAIE (labelled
 * lines of five) or TXWISS (spreadsheet form). R2IATX chooses from the order and the file's sizes
 * whether to read whole rows, whole columns or single values. Positions are worked in 64 bits,
 * first index fastest and counted from 1.
 */
#include "text_files/integer_arrays.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "header_array/size_reports.h"
#include "platform/list_input.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"
#include "text_files/array_head.h"
#include "text_files/comment_lines.h"
#include "text_files/integer_lines.h"
#include "text_files/order_prompt.h"

namespace kel {

namespace {

// Narrows a 64-bit count to i4 by pinning it to the i4 range, so 3,000,000,000 becomes
// 2,147,483,647 rather than a negative number.
i4 clamped(std::int64_t v) {
  return static_cast<i4>(std::clamp<std::int64_t>(v, std::numeric_limits<i4>::min(), std::numeric_limits<i4>::max()));
}

// Sets the error text, passes it to KLPGER(0, ...) and traces it under the routine name.
void internal_error(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

// Position of value (i, j) of an array of d1 rows, in 64 bits.
std::int64_t pos(i4 d1, std::int64_t i, std::int64_t j) { return (j - 1) * d1 + i; }

}  // namespace

void RWI2TX(const Rwi2txArgs& a, Chars err) {
  constexpr std::string_view kName = "RWI2TX";
  // DONE starts false, so every early return, whether from a fault or not, reports nothing read or
  // written.
  a.done = false;
  if (a.orst1 < 1 || a.orst2 < 1) return internal_error(kName, "E-Start pos error", err);
  // The part must end inside the declared extents, with the sums worked in 64 bits so a start plus
  // a size cannot overflow. For example, ORST1 3 and ORSZ1 4 end at 6, which is refused when D1 is
  // 5.
  if (std::int64_t{a.orst1} + a.orsz1 - 1 > a.d1 || std::int64_t{a.orst2} + a.orsz2 - 1 > a.d2) {
    err = "E-End pos error";
    PERETM(kName, err);
    return;
  }
  // Negative extents count as 0, so the product cannot go negative. The span must hold all D1*D2
  // entries, because positions are worked from the declared extents and not from the part.
  const std::int64_t nent = std::int64_t{std::max(a.d1, 0)} * std::max(a.d2, 0);
  if (a.d1 < 1 || a.d2 < 1 || nent > static_cast<std::int64_t>(a.array.size()))
    return internal_error(kName, "E-Unexpected array size", err);
  const char act = a.acttp.empty() ? ' ' : a.acttp[0];
  const std::string_view order = trimmed(a.dftopt.view());
  // A write in an order without integer layout writes nothing: refused first.
  if (act == 'w' && order != "row" && order != "col" && order != "sso")
    return internal_error(kName, "E-Unexpected DFTOPT", err);
  bool showsz = false;
  // On a write, SHOWSZ is set when a used argument has size 1 in the part, for example NARGS 2
  // with ORSZ2 1; it is passed to TXPHMD.
  if (act == 'w') showsz = (a.nargs >= 1 && a.orsz1 == 1) || (a.nargs >= 2 && a.orsz2 == 1);
  const bool labels = a.nargs != 0 && !a.nolab;

  bool reading = false, writing = false, term = false, exact = false;
  // The part's two sizes, padded with 1s to seven, go to TXPHMD. S, NDIM and DIMNO come back and
  // are used below as the sizes and dimension numbers.
  const std::array<i4, 7> sizes{a.orsz1, a.orsz2, 1, 1, 1, 1, 1};
  std::array<i4, 7> s{}, dimno{};
  i4 ndim = 1;
  bool found = false;
  TXPHMD({a.acttp, a.unit, "i", true, false, a.dftopt, a.sep, false, showsz, sizes, reading, writing, term, s, ndim,
          dimno, a.setsgv, exact, found, a.hdwant, a.header, a.lname},
         err);
  if (err.is_error()) return PERET(kName);
  // Nothing found is not an error here: DONE stays false and no report is made.
  if (!found) return;
  if (reading) {
    // For a terminal read, TXORTR gets the dimension count and DFTOPT before R2IATX reads.
    if (term) {
      TXORTR(ndim, a.dftopt, err);
      if (err.is_error()) return PERET(kName);
    }
    R2IATX(a.unit, a.d1, a.d2, a.array, a.orst1, a.orst2, a.orsz1, a.orsz2, ndim, s[0], s[1], a.dftopt.view(), a.done,
           err);
    if (err.is_error()) return PERET(kName);
    // A read that stopped short returns without the size report.
    if (!a.done) return;
  } else if (trimmed(a.dftopt.view()) != "sso") {
    // Row or column order: every line goes through KLOAIE with the whole array, and the entry
    // count is clamped to i4.
    const i4 n = clamped(nent);
    const bool col = trimmed(a.dftopt.view()) == "col";
    auto line = [&](std::int64_t first, i4 count, i4 stride, bool firstl, std::string_view ld, std::string_view ad,
                    i4 lset, i4 lel, i4 aset) {
      // Traces a KLOAIE fault and returns false so the caller stops at once.
      KLOAIE("u", a.unit, n, a.array, static_cast<i4>(first), count, stride, labels, a.setsgv, firstl, ld, ad, lset,
             lel, aset, a.nsets, a.setcod, a.setpos, a.nnames, a.elnams, err);
      if (err.is_error()) PERET(kName);
      return !err.is_error();
    };
    const std::int64_t first = pos(a.d1, a.orst1, a.orst2);
    // A part one row high is a single run across the columns at stride D1, labelled by SET2 only
    // when it has more than one column. A part one column wide runs down at stride 1, labelled by
    // SET1.
    if (a.orsz1 == 1) {
      if (!line(first, a.orsz2, a.d1, true, " ", " ", 0, 0, a.orsz2 > 1 ? a.set2 : 0)) return;
    } else if (a.orsz2 == 1) {
      if (!line(first, a.orsz1, 1, true, " ", " ", 0, 0, a.set1)) return;
    } else {
      // A true matrix part first gets a submatrix header from TXSMHD. SETS and ELPOS hold the two
      // arguments at indices 1 and 2, and ELPOS holds the start of the argument that changes from
      // line to line: ORST2 in column order, ORST1 in row order.
      const std::array<i4, 8> sets{0, a.set1, a.set2, 0, 0, 0, 0, 0};
      std::array<i4, 8> elpos{};
      elpos[col ? 2 : 1] = col ? a.orst2 : a.orst1;
      TXSMHD(a.unit, a.nargs, a.setsgv, a.coefnm, ",", sets, elpos, dimno[0], dimno[1], s[0], s[1], a.nsets,
             a.setnam, a.setcod, a.setpos, a.nnames, a.elnams, err);
      if (err.is_error()) return PERET(kName);
      if (col) {
        // Column order makes one KLOAIE call per column, down at stride 1, with the column's SET2
        // element as its label. With ORST2 4, column j 2 is labelled element 5. Only the first
        // column is FIRSTL.
        for (i4 j = 1; j <= a.orsz2; ++j)
          if (!line(pos(a.d1, a.orst1, std::int64_t{a.orst2} + j - 1), a.orsz1, 1, j == 1, "2", "1", a.set2,
                    a.orst2 + j - 1, a.set1))
            return;
      } else {
        // Row order makes one call per row, across at stride D1, with the row's SET1 element as
        // its label.
        for (i4 i = 1; i <= a.orsz1; ++i)
          if (!line(pos(a.d1, std::int64_t{a.orst1} + i - 1, a.orst2), a.orsz2, a.d1, i == 1, "1", "2", a.set1,
                    a.orst1 + i - 1, a.set2))
            return;
      }
    }
  } else {
    // Spreadsheet form is refused for the terminal.
    if (term) return internal_error(kName, "E-Spreadsheet to terminal not allowed", err);
    // ALL records whether every TXWISS call completed; a call that returned done false without an
    // error text still leaves DONE false.
    bool all = true;
    auto row = [&](std::int64_t first, i4 count, i4 stride) {
      bool done = false;
      TXWISS(a.unit, clamped(nent), a.array, static_cast<i4>(first), count, stride, a.linlen, a.sep, done, err);
      if (err.is_error()) PERET(kName);
      all = all && done;
      return !err.is_error();
    };
    // A single row or column is one spreadsheet row. A matrix part gives one spreadsheet row per
    // row of the part, across the columns at stride D1.
    if (a.orsz1 == 1) {
      if (!row(pos(a.d1, a.orst1, a.orst2), a.orsz2, a.d1)) return;
    } else if (a.orsz2 == 1) {
      if (!row(pos(a.d1, a.orst1, a.orst2), a.orsz1, 1)) return;
    } else {
      for (i4 i = 1; i <= a.orsz1; ++i)
        if (!row(pos(a.d1, std::int64_t{a.orst1} + i - 1, a.orst2), a.orsz2, a.d1)) return;
    }
    if (!all) return;
  }
  a.done = true;
  // The report takes the action letter and the sizes in S, and is skipped for the terminal.
  if (a.report && !term) {
    RPRWHS(a.acttp.substr(0, 1), "i", ndim, s, false, "    ", 78, err);
    if (err.is_error()) PERET(kName);
  }
}

// Checks the order and that the part fits inside both the extents and the span, then reads values
// straight into A at their column-major positions.
void R2IATX(i4 unit, i4 d1, i4 d2, std::span<i4> a, i4 orst1, i4 orst2, i4 orsz1, i4 orsz2, i4 ndim, i4 flsz1,
            i4 flsz2, std::string_view dftopt, bool& done, Chars err) {
  constexpr std::string_view kName = "R2IATX";
  const std::string_view order = trimmed(dftopt);
  if (order != "row" && order != "col" && order != "sso") return internal_error(kName, "E-Unexpected DFTOPT", err);
  const std::int64_t nent = std::int64_t{std::max(d1, 0)} * std::max(d2, 0);
  if (orst1 < 1 || orst2 < 1 || std::int64_t{orst1} + orsz1 - 1 > d1 || std::int64_t{orst2} + orsz2 - 1 > d2 ||
      nent > static_cast<std::int64_t>(a.size()))
    return internal_error(kName, "E-Not enough room in array", err);
  // DONE is true from here unless a read clears it. Each read sets it afresh, so after a loop it
  // reflects the last read made.
  done = true;
  const bool term = unit == 0;
  // Free-form spreadsheet reading applies only to files; from the terminal, SSO falls back to the
  // integer input.
  const bool sso = order == "sso" && !term;
  // From the terminal, a part of at least 2 x 2 is a matrix. From a file it is a matrix only when
  // the file holds two dimensions equal to the part's sizes, for example a 3 x 4 part with file
  // sizes 3 and 4 and NDIM 2.
  const bool matrix = term ? orsz1 >= 2 && orsz2 >= 2 : ndim == 2 && orsz1 == flsz1 && orsz2 == flsz2;
  const i4 held = clamped(nent);
  // One read of count values from first at a stride: free-form in
  // spreadsheet form, else the suite's integer input.
  auto read = [&](std::int64_t first, i4 count, i4 stride, bool free_form) {
    done = false;
    // Reading zero values counts as a completed read.
    if (count == 0) return done = true;
    if (!free_form) {
      i4 got = 0;
      KLINI2(unit, "kl", held, a, static_cast<i4>(first), count, stride, got, err);
      if (err.is_error()) PERET(kName);
      // KLINI2 signals success with GOT equal to 1.
      done = got == 1;
      return done;
    }
    // The list reader fills COUNT values from FIRST at STRIDE. End of file or another failure is
    // told on the terminal and returns false without setting an error text, so only DONE carries
    // it.
    const i4 status = rt::list_read(unit, a.subspan(static_cast<std::size_t>(first - 1)),
                                    static_cast<std::size_t>(count), static_cast<std::size_t>(stride));
    if (status == rt::kOk) return done = true;
    KLTO1(status == rt::kEndOfFile ? R"(\n  End of file reached unexpectedly while reading %s)"
                                   : R"(\n  There was an error reading %s)",
          "data from a text file.", 0, err);
    if (err.is_error()) PERET(kName);
    return false;
  };
  auto prompt = [&](std::string_view what, i4 n, i4 k) {
    KLTO2(R"(\n Please input the %i entries in)", what, " ", " ", n, k, err);
    if (err.is_error()) PERET(kName);
    return !err.is_error();
  };
  const std::int64_t first = pos(d1, orst1, orst2);
  // A one-dimensional file fits a part that is one column (ORSZ1 equal to the file size, read at
  // stride 1) or one row (ORSZ2 equal to it, read at stride D1). For example, file size 5 with a 1
  // x 5 part reads across at stride D1. FLSZ2 must be 1.
  if (!term && ndim == 1) {
    if (flsz2 != 1) return internal_error(kName, "E-Unexpected FLSZ2", err);
    if (orsz1 == flsz1)
      read(first, flsz1, 1, sso);
    else if (orsz2 == flsz1)
      read(first, flsz1, d1, sso);
    else
      internal_error(kName, "E-FLSZ1 problem", err);
    return;
  }
  // A matrix in row or spreadsheet order is read row by row, across at stride D1, with a prompt
  // for each row at the terminal.
  if (matrix && order != "col") {
    for (i4 i = 1; i <= orsz1; ++i) {
      if (term && !prompt(" row %i of this matrix.", orsz2, i)) return;
      if (!read(pos(d1, std::int64_t{orst1} + i - 1, orst2), orsz2, d1, sso)) return;
    }
  } else if (matrix) {
    // A matrix in column order is read column by column, down at stride 1, never free-form.
    for (i4 j = 1; j <= orsz2; ++j) {
      if (term && !prompt(" column %i of this matrix.", orsz1, j)) return;
      if (!read(pos(d1, orst1, std::int64_t{orst2} + j - 1), orsz1, 1, false)) return;
    }
  } else if (term) {
    KLTO1(R"(\n Please input the %i integers.)", " ", clamped(std::int64_t{orsz1} * orsz2), err);
    if (err.is_error()) return PERET(kName);
    if (orsz1 < 2)
      read(first, orsz2, d1, false);
    else
      read(first, orsz1, 1, false);
  } else if (orsz1 == 1) {
    // A single row from a file: column order reads it in one run, while row and spreadsheet order
    // make a separate read for each value.
    if (order == "col") {
      read(first, orsz2, d1, false);
    } else {
      for (i4 j = 1; j <= orsz2; ++j)
        if (!read(pos(d1, orst1, std::int64_t{orst2} + j - 1), 1, 1, sso)) return;
    }
  } else if (orsz2 == 1) {
    // A single column: column order makes a separate read for each row, while other orders read
    // one run down at stride 1.
    if (order == "col") {
      for (i4 i = 1; i <= orsz1; ++i)
        if (!read(pos(d1, std::int64_t{orst1} + i - 1, orst2), 1, 1, false)) return;
    } else {
      read(first, orsz1, 1, sso);
    }
  } else {
    // A two-dimensional file whose sizes do not match a part wider than one in both directions is
    // refused.
    internal_error(kName, "E-FLSZ1 problem", err);
  }
}

}  // namespace kel
