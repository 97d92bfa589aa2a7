/*
 * Prints a column-major matrix of 4-byte reals or integers, or a rectangular part of it, as pages
 * of column blocks. run checks the dimensions. prepare then normalises the page, layout and value
 * parameters and derives the value width and the columns per block, and formats builds the
 * column-heading formats. blocks cuts the columns into blocks, and block prints each one row by
 * row. Before each row, page_control passes c_ to CHKNPG, which ends and begins pages and writes
 * the block headings. Rows equal to the row before can be held back as one line. Row, column and
 * matrix totals are added as the layout asks, and the page number and lines used go back into
 * PAGPAR.
 */
#include "text_files/matrix_pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/system.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "text_files/print_trace.h"
#include "services/install_params.h"
#include "services/message_formatter.h"
#include "text_files/field_placing.h"
#include "text_files/matrix_rows.h"
#include "text_files/page_control.h"

namespace kel {

namespace {

using i8 = std::int64_t;

constexpr std::string_view kName = "WR2DMT";
// The most columns a block may hold; prepare checks ncpb_ against it.
constexpr i4 kMaxColumns = 100;  // MMNC
// One slot more than a block's columns, for the row total or matrix total written after them.
constexpr std::size_t kEntries = kMaxColumns + 1;
// Capacity in characters of the column-label line.
constexpr std::size_t kLine = 200;
// Characters taken by a row label; every value field starts after them.
constexpr std::size_t kLabelWidth = 17;


// A number's digits appended to a format text.
bool append_digits(std::string& fmt, i4 v, Chars err) {
  Text<12> d;
  i4 n = 0;
  // KLPITC leaves the digits in d and their count in n, and only the first n characters are
  // appended.
  KLPITC(v, d, n, err);
  if (passed_up_as(kName, err)) return false;
  fmt.append(d.view().substr(0, static_cast<std::size_t>(n)));
  return true;
}

// Builds a format text from literal pieces and numbers, in order.
struct FormatText {
  std::string text;
  bool ok = true;
  FormatText& operator<<(std::string_view s) {
    text.append(s);
    return *this;
  }
  FormatText& add(i4 v, Chars err) {
    // Once one number fails, ok stays false and the short-circuit skips every later conversion, so
    // only the first error is traced.
    ok = ok && append_digits(text, v, err);
    return *this;
  }
};

// A row's entries: reals, or integers held in 8 bytes.
struct Entries {
  std::array<float, kEntries> r{};
  std::array<i8, kEntries> i{};
  // Number of filled slots. Only r is read for reals and only i for integers.
  i4 n = 0;
};

// A total of the type printed: a 4-byte real summed value by value, or an
// integer summed in 8 bytes.
struct Total {
  float r = 0.0f;
  i8 i = 0;
  // Compares both fields; row_total fills only the one for the data type, so the other stays 0 on
  // both sides.
  bool operator!=(const Total& o) const { return r != o.r || i != o.i; }
};

class MatrixPrint {
 public:
  // c_ is declared after pageon_, pageno_, newpg_, nline_ and firstb_, so those fields exist when
  // c_ is built from them.
  explicit MatrixPrint(Wr2dmtArgs& a)
      : a_(a),
        c_{.PAGEON = pageon_, .PAGENO = pageno_, .NPGFT = a.NPGFT, .NEWPG = newpg_, .NLINE = nline_,
           .PAUSE = a.PAUSE, .ANSWER = a.ANSWER, .FIRSTB = firstb_} {}

  void run(Chars err);

 private:
  enum class Go { On, Stop };

  bool prepare(Chars err);
  bool formats(Chars err);
  Go blocks(Chars err);
  Go block(i4 fc, i4 lc, bool with_total, bool totals_only, bool last_part_head, Chars err);
  bool label_line(i4 fc, i4 lc, bool totals_only, Chars err);
  Go page_control(i4 row, Chars err);
  Go held_back(i4 from, i4 to, i4 last_printed, const Total& tot, Chars err);
  bool print_row(i4 r, const Total& tot, Chars err);
  bool totals(Chars err);
  // True when the pause was answered "f" while pauses are on; every loop stops as soon as this
  // holds.
  bool finished() const { return a_.ANSWER[0] == 'f' && a_.PAUSE != 0; }

  // Column-major, 1-based: with NROWS 4, element (2,3) is at (3-1)*4+2-1 = 9. Both indices are
  // widened to 8 bytes first.
  float rv(i8 r, i8 c) const { return a_.RMAT[static_cast<std::size_t>((c - 1) * a_.NROWS + r - 1)]; }
  i4 iv(i8 r, i8 c) const { return a_.IMAT[static_cast<std::size_t>((c - 1) * a_.NROWS + r - 1)]; }
  Total row_total(i4 r) const;
  bool same_as_row_before(i4 r) const;

  Wr2dmtArgs& a_;
  i4 pageon_ = 0, pageno_ = 0, newpg_ = 0, nline_ = 0, firstb_ = 0;
  ChknpgArgs c_;

  bool real_ = true;
  i4 layout_ = 1, valwid_ = 0, ndec_ = 0, lmarg_ = 0, rmarg_ = 0, ncpb_ = 0, nrem_ = 0, head_rem_ = 0;
  // Last row and column of the printed part, set by run before prepare. threshold_ is the least
  // run of identical rows replaced by one line.
  i4 irown_ = 0, icoln_ = 0, threshold_ = 0;
  Text<1> ff_;
  std::string fmtful_, fmtprt_, fmttot_;
  std::array<char, kLine> lablin_{};

  // The block in hand.
  i4 fc_ = 1, lc_ = 1;
  bool with_total_ = false, totals_only_ = false;
  Total row_tot_, prev_tot_, matrix_tot_;
  std::array<Total, kEntries> col_tot_{};
  Entries entries_;
  Text<kLabelWidth> rowlab_;
};

// Steps 3 to 7: the parameters normalised, the page length, the value width
// and the columns per block.
bool MatrixPrint::prepare(Chars err) {
  auto& a = a_;
  auto& pp = a.PAGPAR;
  auto& lp = a.LAYPAR;
  auto& vp = a.VALPAR;
  // Out-of-range parameters are clamped or reset in place, so the caller sees the values actually
  // used.
  a.reserved = 1;
  pp[0] = std::max(pp[0], 15);
  pp[1] = std::max(pp[1], 40);
  pp[2] = std::max(pp[2], 0);
  // A page mode outside 1 to 3 becomes 0, running on from the lines already used.
  if (pp[3] < 1 || pp[3] > 3) pp[3] = 0;
  pp[4] = std::clamp(pp[4], 0, pp[0]);
  pp[5] = std::max(pp[5], 2);
  if (lp[0] < 1 || lp[0] > 5) lp[0] = 1;
  lp[1] = std::max(lp[1], 1);
  lp[2] = std::max(lp[2], 1);
  lp[3] = 1;
  vp[0] = std::max(vp[0], 3);
  vp[1] = std::max(vp[1], 0);
  if (vp[2] != 1 && vp[2] != 2) vp[2] = 1;
  if (vp[4] != 0 && vp[4] != 1) vp[4] = 1;
  // A negative identical-rows threshold becomes 2.
  if (vp[3] < 0) vp[3] = 2;
  layout_ = lp[0];
  // With one row the column totals repeat the row, so layout 1 drops to row totals only (5) and 4
  // drops to none (2). With one column, row totals repeat the column, so 1 becomes 4 and 5 becomes
  // 2.
  if (a.NSUBR == 1) layout_ = layout_ == 1 ? 5 : layout_ == 4 ? 2 : layout_;
  if (a.NSUBC == 1) layout_ = layout_ == 1 ? 4 : layout_ == 5 ? 2 : layout_;
  ndec_ = vp[1];
  threshold_ = vp[3];
  // Modes 1 and 3 start on a new page. With no page open (pageon_ 0), CHKNPG writes no foot before
  // it.
  const bool fresh = pp[3] == 1 || pp[3] == 3;
  newpg_ = fresh ? 1 : 0;
  nline_ = fresh ? 0 : pp[4];
  pageon_ = fresh ? 0 : 1;
  pageno_ = pp[2];
  firstb_ = a.FIRSTB;

  // Lines left for the block: for a 60-line page with 2 foot and 3 heading lines, 60-2-3-2 = 53.
  const i4 pl = pp[0] - a.NPGFT - a.NPGHD - 2;
  // The block heading lines and the least rows kept together must fit on one page.
  if (a.NMXHD + pp[5] > pl) {
    a.PMSG = "E-Page length too small";
    err = "E-Page length too small";
    PERETM(kName, err);
    return false;
  }
  i4 ff = 0;
  KLBNF1("ff", ff, err);
  if (passed_up_as(kName, err)) return false;
  // This character is handed to CHKNPG as FFCHAR, which writes it to a file unit when a new page
  // begins.
  ff_[0] = static_cast<char>(ff);

  real_ = text_eq(a.DTYPE, "r");
  if (!real_ && !text_eq(a.DTYPE, "i")) {
    internal_failure(kName, "E-Unexpected DTYPE", err);
    return false;
  }
  // Multiplied in 8 bytes so that a large NROWS x NCOLS cannot wrap before the size check.
  const i8 values = static_cast<i8>(a.NROWS) * a.NCOLS;
  if (values > static_cast<i8>(real_ ? a.RMAT.size() : a.IMAT.size())) {
    internal_failure(kName, "E-Unexpected matrix size", err);
    return false;
  }
  // Reals take the larger of VALPAR(1), 6 and decimals+6 (8 and 4 decimals give 10). Integers
  // always take 11, the I11 width used by WR2D1R.
  const i8 width = real_ ? std::max<i8>({vp[0], 6, static_cast<i8>(ndec_) + 6}) : 11;
  // A page narrower than the row label and one column has no room for a block.
  const i8 need = static_cast<i8>(kLabelWidth) + 1 + width;
  if (pp[1] < need) {
    // The needed width is reported, clamped to the 4-byte range.
    INCPAR(static_cast<i4>(std::min<i8>(need, std::numeric_limits<i4>::max())), pp[1], "PAGPAR(2)", err);
    PERET(kName);
    return false;
  }
  valwid_ = static_cast<i4>(width);
  // Centres the 4-digit column number in its valwid_+1 field: valwid_ 10 gives lmarg_ 3 and rmarg_
  // 4, and 3+4+4 = 11.
  lmarg_ = (valwid_ - 3) / 2;
  rmarg_ = std::max(valwid_ - 3 - lmarg_, 0);
  // Page width 80 and valwid_ 10 give (80-17)/11 = 5. The width check above makes this at least 1,
  // so the remainders below never divide by zero.
  ncpb_ = (pp[1] - static_cast<i4>(kLabelWidth)) / (valwid_ + 1);
  const bool row_totals = layout_ == 1 || layout_ == 3 || layout_ == 5;
  // With row totals, one more slot can hold the total column.
  ncpb_ = std::min(ncpb_, row_totals ? a.NSUBC + 1 : a.NSUBC);
  INCPAR(ncpb_, kMaxColumns, "MMNC", err);
  if (passed_up_as(kName, err)) return false;
  // Columns in the last, partial block of layouts 1 and 5, which also carries the row totals.
  // NSUBC 12 and ncpb_ 5 give blocks of 5, 5 and 2 plus totals; with 0, the totals get a block of
  // their own.
  nrem_ = (layout_ == 1 || layout_ == 5) ? a.NSUBC % ncpb_ : 0;
  // Layouts 2 and 4 head their last, narrower block with the part-block
  // format too, so that it keeps its "ROW" line; it carries no totals.
  head_rem_ = (layout_ == 2 || layout_ == 4) ? a.NSUBC % ncpb_ : nrem_;

  c_.UNIT = a.UNIT;
  c_.IROW1 = a.IROW1;
  c_.IROWN = irown_;
  c_.PL = pl;
  c_.PAGWID = pp[1];
  c_.MINROW = pp[5];
  c_.FFCHAR = ff_.view();
  c_.MXPGHD = a.MXPGHD;
  c_.NPGHD = a.NPGHD;
  c_.PGHEAD = a.PGHEAD;
  c_.MXMXHD = a.MXMXHD;
  c_.NMXHD = a.NMXHD;
  c_.MXHEAD = a.MXHEAD;
  c_.MXPGFT = a.MXPGFT;
  c_.PGFOOT = a.PGFOOT;
  c_.LAYOUT = layout_;
  // Offsets from an index to the number shown: LAYPAR(2) 1 and IROW1 5 show row 5 as 1.
  c_.ROWOFF = lp[1] - a.IROW1;
  c_.COLOFF = lp[2] - a.ICOL1;
  c_.NREM = head_rem_;
  c_.NONCE = a.NONCE;
  return formats(err);
}

// Step 8: the three heading formats.
bool MatrixPrint::formats(Chars err) {
  FormatText full, part, tot;
  // ncpb_ 5, lmarg_ 3 and rmarg_ 4 give (2X,'COLUMN',9X,5(3X,I4,4X),/,2X,'ROW').
  full << "(2X,'COLUMN',9X,";
  full.add(ncpb_, err) << "(";
  full.add(lmarg_, err) << "X,I4,";
  full.add(rmarg_, err) << "X),/,2X,'ROW')";
  if (head_rem_ > 0) {
    part << "(2X,'COLUMN',9X,";
    part.add(head_rem_, err) << "(";
    part.add(lmarg_, err) << "X,I4,";
    part.add(rmarg_, err) << "X),/,2X,'ROW')";
  }
  // A block of totals alone shows no column numbers, only "ROW" above "TOTALS". Otherwise the
  // nrem_ column numbers come first and blank fields skip their values on the second line.
  if (nrem_ == 0) {
    tot << "(17X,";
    tot.add(lmarg_, err) << "X,'ROW',/,2X,'ROW',12X,";
    tot.add(lmarg_, err) << "X,'TOTALS')";
  } else {
    tot << "(2X,'COLUMN',9X,";
    tot.add(nrem_, err) << "(";
    tot.add(lmarg_, err) << "X,I4,";
    tot.add(rmarg_, err) << "X),";
    tot.add(lmarg_, err) << "X,'ROW',/,2X,'ROW',12X,";
    tot.add(nrem_, err) << "(";
    tot.add(valwid_, err) << "X,1X),";
    tot.add(lmarg_, err) << "X,'TOTALS')";
  }
  // The failing conversion has already traced the error.
  if (!full.ok || !part.ok || !tot.ok) return false;
  fmtful_ = std::move(full.text);
  fmtprt_ = std::move(part.text);
  fmttot_ = std::move(tot.text);
  // The texts are moved into members first, because c_ outlives the local builders.
  c_.FMTFUL = fmtful_;
  c_.FMTPRT = fmtprt_;
  c_.FMTTOT = fmttot_;
  c_.LFMTFU = static_cast<i4>(fmtful_.size());
  c_.LFMTPR = static_cast<i4>(fmtprt_.size());
  c_.LFMTTO = static_cast<i4>(fmttot_.size());
  return true;
}

// Step 9: the blocks of columns.
MatrixPrint::Go MatrixPrint::blocks(Chars err) {
  // Layout 3 prints only each row's total and the matrix total, in one block.
  if (layout_ == 3) return block(1, 1, false, true, false, err);
  const bool row_totals = layout_ == 1 || layout_ == 5;
  // With row totals the starts may reach one past the last column. That start occurs only when
  // nrem_ is 0 and opens the block of totals alone.
  const i8 last_start = row_totals ? static_cast<i8>(icoln_) + 1 : icoln_;
  for (i8 kb = a_.ICOL1; kb <= last_start; kb += ncpb_) {
    if (kb == static_cast<i8>(icoln_) + 1) return block(1, 1, false, true, false, err);
    const i4 fc = static_cast<i4>(kb);
    const i4 lc = static_cast<i4>(std::min<i8>(kb + ncpb_ - 1, icoln_));
    const bool last = lc == icoln_;
    // Only the last block carries row totals, and only when it has room for them (nrem_ > 0).
    if (block(fc, lc, row_totals && last && nrem_ > 0, false, last && head_rem_ > 0, err) == Go::Stop)
      return Go::Stop;
  }
  return Go::On;
}

// Step 10: the column-label line of the block (blank when no names are shown).
bool MatrixPrint::label_line(i4 fc, i4 lc, bool totals_only, Chars err) {
  lablin_.fill(' ');
  // A zero length makes CHKNPG write no label line.
  c_.LABLIN = std::string_view(lablin_.data(), 0);
  const auto& a = a_;
  if (totals_only || !names_shown(a.COLSET, a.NONAMC, a.LABELS, a.NSETS, a.SETCOD)) return true;
  const std::string_view head =
      names_shown(a.ROWSET, a.NONAMR, a.LABELS, a.NSETS, a.SETCOD) ? " No. Name" : " No.";
  std::copy(head.begin(), head.end(), lablin_.begin());
  const auto w = static_cast<std::size_t>(valwid_ + 1);
  std::size_t len = kLabelWidth;
  const std::size_t set = static_cast<std::size_t>(a.COLSET - 1);
  // Each name gets a valwid_+1 field after the 17-character label, and fields that would pass
  // kLine are left off.
  for (i4 c = fc; c <= lc && len + w <= kLine; ++c, len += w) {
    // Name index is the set's first name plus the column offset: SETPOS 20 and column 3 give 22.
    const i4 name = set < a.SETPOS.size() ? a.SETPOS[set] + c - 1 : 0;
    if (name < 1 || name > a.NNAMES || static_cast<std::size_t>(name) > a.ELNAMS.count()) {
      internal_failure(kName, "E-Unexpected COLSET", err);
      return false;
    }
    KLPTCS("c", a.ELNAMS.get(static_cast<std::size_t>(name)), Chars(lablin_.data() + len, w), err);
    if (passed_up_as(kName, err)) return false;
  }
  c_.LABLIN = std::string_view(lablin_.data(), len);
  return true;
}

Total MatrixPrint::row_total(i4 r) const {
  Total t;
  if (real_)
    for (i8 c = a_.ICOL1; c <= icoln_; ++c) t.r += rv(r, c);
  else
    for (i8 c = a_.ICOL1; c <= icoln_; ++c) t.i += iv(r, c);
  return t;
}

bool MatrixPrint::same_as_row_before(i4 r) const {
  // Only the block's columns are compared. The caller never asks for the first row, so row r-1
  // exists.
  for (i8 c = fc_; c <= lc_; ++c)
    if (real_ ? rv(r, c) != rv(r - 1, c) : iv(r, c) != iv(r - 1, c)) return false;
  return true;
}

MatrixPrint::Go MatrixPrint::page_control(i4 row, Chars err) {
  c_.IROW = row;
  CHKNPG(c_, err);
  // An error or the answer "f" stops the whole print.
  if (passed_up_as(kName, err) || finished()) return Go::Stop;
  return Go::On;
}

// Step 11.5: one row, its label and its entries.
bool MatrixPrint::print_row(i4 r, const Total& tot, Chars err) {
  const auto& a = a_;
  // The label shows the row's shown number, LAYPAR(2)-IROW1+r.
  WR2DRS(rowlab_, a.LAYPAR[1] - a.IROW1 + r, a.ROWSET, a.NONAMR, a.LABELS, a.NSETS, a.SETCOD, a.SETPOS, a.NNAMES,
         a.ELNAMS, err);
  if (passed_up_as(kName, err)) return false;
  Entries& e = entries_;
  e.n = 0;
  if (!totals_only_) {
    for (i8 c = fc_; c <= lc_; ++c, ++e.n) {
      if (real_)
        e.r[static_cast<std::size_t>(e.n)] = rv(r, c);
      else
        e.i[static_cast<std::size_t>(e.n)] = iv(r, c);
    }
  }
  // The row total goes in the slot after the block's columns.
  if (totals_only_ || with_total_) {
    e.r[static_cast<std::size_t>(e.n)] = tot.r;
    e.i[static_cast<std::size_t>(e.n)] = tot.i;
    ++e.n;
  }
  WR2D1R(a.DTYPE, a.UNIT, ndec_, valwid_, rowlab_.view(), static_cast<i4>(kEntries), e.r, e.i, e.n, err);
  if (passed_up_as(kName, err)) return false;
  nline_ += 1;
  // Clears the new-page mark so that block forces only the first row on a page to print.
  newpg_ = 0;
  return true;
}

// Step 11.4 and 12.1: rows FROM to TO held back as identical with row
// LAST_PRINTED: printed below the threshold, else one line for them.
MatrixPrint::Go MatrixPrint::held_back(i4 from, i4 to, i4 last_printed, const Total& tot, Chars err) {
  const i4 nskip = to - from + 1;
  // Empty when the row that ends a run follows the last printed row directly.
  if (nskip < 1) return Go::On;
  // A run shorter than the threshold is printed row by row, each later row first passing page
  // control.
  if (nskip < threshold_) {
    for (i4 j = from; j <= to; ++j) {
      if (!print_row(j, tot, err)) return Go::Stop;
      if (j < to && page_control(j + 1, err) == Go::Stop) return Go::Stop;
    }
    return Go::On;
  }
  // With threshold 2, rows 4 to 6 equal to row 3 give one line saying 3 rows are identical with
  // row 3's shown number.
  KLTOG("u", a_.UNIT, "%s %i %s %i.", "\\x", "\\x", "                      NEXT", "ROWS ARE IDENTICAL WITH ROW", " ",
        nskip, a_.LAYPAR[1] - a_.IROW1 + last_printed, 0.0f, 0.0f, err);
  if (passed_up_as(kName, err)) return Go::Stop;
  nline_ += 1;
  return Go::On;
}

// Steps 10 to 12 for one block of columns.
MatrixPrint::Go MatrixPrint::block(i4 fc, i4 lc, bool with_total, bool totals_only, bool last_part_head, Chars err) {
  fc_ = fc;
  lc_ = lc;
  with_total_ = with_total;
  totals_only_ = totals_only;
  c_.FC = fc;
  c_.LC = lc;
  // Tells CHKNPG to head this block with the part-block or totals format.
  c_.LASTPB = (with_total || last_part_head) ? 1 : 0;
  c_.TOTONL = totals_only ? 1 : 0;
  if (!label_line(fc, lc, totals_only, err)) return Go::Stop;
  const bool totalled = totals_only || with_total;
  // The first row is always printed, so no run can begin before it.
  i4 last_printed = a_.IROW1 - 1;
  for (i4 r = a_.IROW1; r <= irown_; ++r) {
    if (totalled) {
      // prev_tot_ keeps row r-1's total for the comparison below and for the rows held back.
      prev_tot_ = row_tot_;
      row_tot_ = row_total(r);
    }
    if (page_control(r, err) == Go::Stop) return Go::Stop;
    // Printing is forced at the first row, at a new page, and for every row when threshold_ < 1.
    bool print = r == a_.IROW1 || newpg_ == 1 || threshold_ < 1;
    if (!print) {
      if (totals_only)
        print = row_tot_ != prev_tot_;
      else
        print = (with_total && row_tot_ != prev_tot_) || !same_as_row_before(r);
    }
    if (!print) continue;
    // Rows held back are reported before the row that ends their run, also
    // when the page control has just begun a new page at it.
    if (threshold_ >= 1 && held_back(last_printed + 1, r - 1, last_printed, prev_tot_, err) == Go::Stop)
      return Go::Stop;
    if (!print_row(r, row_tot_, err)) return Go::Stop;
    last_printed = r;
  }
  // A run reaching the last row is reported here. When threshold_ < 1 every row was printed and
  // the range is empty.
  if (held_back(last_printed + 1, irown_, last_printed, row_tot_, err) == Go::Stop) return Go::Stop;
  // Column totals follow every block in layouts 1, 3 and 4.
  if (layout_ == 1 || layout_ == 3 || layout_ == 4) {
    if (!totals(err)) return Go::Stop;
  }
  return Go::On;
}

// Step 12.2: the column totals and the matrix total.
bool MatrixPrint::totals(Chars err) {
  const auto& a = a_;
  if (layout_ == 3) {
    // Layout 3 has one block, so the whole part is summed once.
    for (i8 c = a.ICOL1; c <= icoln_; ++c)
      for (i8 r = a.IROW1; r <= irown_; ++r) {
        if (real_)
          matrix_tot_.r += rv(r, c);
        else
          matrix_tot_.i += iv(r, c);
      }
  } else if (!totals_only_) {
    for (i8 c = fc_; c <= lc_; ++c) {
      Total& t = col_tot_[static_cast<std::size_t>(c - fc_)];
      t = Total();
      for (i8 r = a.IROW1; r <= irown_; ++r) {
        if (real_)
          t.r += rv(r, c);
        else
          t.i += iv(r, c);
      }
      matrix_tot_.r += t.r;
      matrix_tot_.i += t.i;
    }
  }
  Entries& e = entries_;
  e.n = 0;
  if (!totals_only_) {
    for (i8 c = fc_; c <= lc_; ++c, ++e.n) {
      e.r[static_cast<std::size_t>(e.n)] = col_tot_[static_cast<std::size_t>(c - fc_)].r;
      e.i[static_cast<std::size_t>(e.n)] = col_tot_[static_cast<std::size_t>(c - fc_)].i;
    }
  }
  // The matrix total is written only where the block carries a total column.
  if (totals_only_ || with_total_) {
    e.r[static_cast<std::size_t>(e.n)] = matrix_tot_.r;
    e.i[static_cast<std::size_t>(e.n)] = matrix_tot_.i;
    ++e.n;
  }
  KLTOG("u", a.UNIT, "%t", "\\x", "\\x", totals_only_ ? "   MATRIX" : "   COLUMN", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (passed_up_as(kName, err)) return false;
  const Text<kLabelWidth> label(totals_only_ ? "   TOTAL" : "   TOTALS");
  WR2D1R(a.DTYPE, a.UNIT, ndec_, valwid_, label.view(), static_cast<i4>(kEntries), e.r, e.i, e.n, err);
  if (passed_up_as(kName, err)) return false;
  nline_ += 3;
  return true;
}

void MatrixPrint::run(Chars err) {
  auto& a = a_;
  // Each check sets err and traces it under kName, then returns.
  if (a.NROWS < 1 || a.NCOLS < 1) return err = "E - Array dimensions non positive", PERETM(kName, err);
  if (a.NSUBR < 0 || a.NSUBC < 0) return err = "E - Sub array dimensions non positive", PERETM(kName, err);
  if (a.IROW1 < 1 || a.ICOL1 < 1) return err = "E - Start positions non positive", PERETM(kName, err);
  // Sums taken in 8 bytes so that a start near the 4-byte limit cannot wrap.
  if (static_cast<i8>(a.IROW1) + a.NSUBR - 1 > a.NROWS || static_cast<i8>(a.ICOL1) + a.NSUBC - 1 > a.NCOLS)
    return err = "E - End positions outside array bounds", PERETM(kName, err);
  irown_ = a.IROW1 + a.NSUBR - 1;
  icoln_ = a.ICOL1 + a.NSUBC - 1;
  // An empty part prints only a notice and leaves PAGPAR unchanged.
  if (a.NSUBR == 0 || a.NSUBC == 0) {
    KLTOG("u", a.UNIT, "\\n\\n %s%s\\n", "\\x", "\\x", "This array has a zero dimension and hence", " contains no data.",
          " ", 0, 0, 0.0f, 0.0f, err);
    passed_up_as(kName, err);
    return;
  }
  // prepare rewrites LAYPAR(1); it is handed back as it came.
  const i4 layout_given = a.LAYPAR[0];
  // A total may overflow, and an edit compares values with NaN: neither
  // leaves a floating-point flag behind for the next formula's check.
  rt::FpFlagsKept flags;
  if (prepare(err)) {
    const Go go = blocks(err);
    // Answering "f" at a pause counts as a finished print, not a failure.
    const bool done = go == Go::On || (!err.is_error() && finished());
    bool ok = done;
    // Page modes 2 and 3 close the last page. newpg_ 2 makes CHKNPG write the foot and mark the
    // page full without starting another.
    if (go == Go::On && (a.PAGPAR[3] == 2 || a.PAGPAR[3] == 3)) {
      newpg_ = 2;
      ok = page_control(irown_, err) == Go::On || (!err.is_error() && finished());
    }
    // The page number and lines used go back only after a completed print, so the next call runs
    // on from them.
    if (ok) {
      a.PAGPAR[2] = pageno_;
      a.PAGPAR[4] = nline_;
    }
  }
  a.LAYPAR[0] = layout_given;
}

}  // namespace

// A fresh MatrixPrint per call; only PAGPAR and the referenced arguments carry state to the next
// call.
void WR2DMT(Wr2dmtArgs& a, Chars err) {
  MatrixPrint print(a);
  print.run(err);
}

}  // namespace kel
