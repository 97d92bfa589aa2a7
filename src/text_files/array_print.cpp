/*
 * Prints a part of an array of up to seven dimensions through the matrix print, one 2-dimensional
 * submatrix at a time. ArrayPrint::run checks the sizes and finds the dimensions whose part has
 * two or more entries; their ranks give the rows, the columns and the outer loop. It then makes
 * room in the block headings and the work array, and submatrices walks every combination of outer
 * positions, writing the heading lines and calling WR2DMT for each. Strides, current positions and
 * the first-block flag are members shared across these steps. The caller's heading-line counts are
 * put back to their entry values whether or not printing succeeds.
 */
#include "text_files/array_print.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "services/conversions.h"
#include "services/error_trace.h"
#include "text_files/print_trace.h"
#include "services/message_formatter.h"
#include "text_files/entry_labels.h"
#include "text_files/matrix_pages.h"

namespace kel {

namespace {

using i8 = std::int64_t;

constexpr std::string_view kName = "WR7DMT";
// Position lists longer than this are cut to this length.
constexpr std::size_t kListRoom = 128;
// MXHEAD lines shorter than this are refused before any heading line is added.
constexpr std::size_t kMinHeading = 70;



// Appends pieces to a heading line, each cut to what is left of it.
class LineBuilder {
 public:
  explicit LineBuilder(Chars line) : line_(line) { line_.fill(); }
  LineBuilder& operator<<(std::string_view piece) {
    // take becomes 0 once the line is full, so later pieces are dropped whole instead of running
    // past the line's end.
    const std::size_t take = std::min(piece.size(), line_.size() - used_);
    std::copy_n(piece.begin(), take, line_.data() + used_);
    used_ += take;
    return *this;
  }

 private:
  Chars line_;
  std::size_t used_ = 0;
};

class ArrayPrint {
 public:
  explicit ArrayPrint(Wr7dmtArgs& a) : a_(a) {}
  void run(Chars err);

 private:
  bool check(Chars err);
  bool heading_room(Chars err);
  bool work_room(Chars err);
  bool submatrices(Chars err);
  bool submatrix(bool first, bool last, Chars err);
  bool label(const std::array<i4, 7>& pos, Chars text, i4& len, Chars err) const;
  bool position_list(std::string& list, Chars err) const;
  bool headings(Chars err);
  void copy_submatrix();
  i8 offset(i4 row_pos, i4 col_pos) const;

  Wr7dmtArgs& a_;
  bool real_ = true;
  // nwide_ counts dimensions whose part has two or more entries, nhead_ how many dimensions the
  // position list names, and nmxhd0_ the MXHEAD lines in use on entry, so submatrix headings go
  // right behind them.
  i4 nwide_ = 0, nhead_ = 0, nmxhd0_ = 0;
  std::array<i4, 7> wide_{};        // the dimension (0-based) of each rank, -1 for none
  std::array<i4, 7> A_{}, B_{};     // size and start of each rank
  std::array<i4, 7> cur_{};         // current position along each dimension
  // Element step of each dimension in RARR or IARR: the product of the declared sizes before it.
  std::array<i8, 7> stride_{};
  // Passed as WR2DMT's FIRSTB; it starts at the caller's FIRSTB and is 0 once the first submatrix
  // is printed.
  i4 firstb_ = 0;
  i4 mode0_ = 0;  // the page mode as it came
  std::string setlabel_;
};

// Step 3: sizes, starts and ends of the part, and the array's room.
bool ArrayPrint::check(Chars err) {
  auto& a = a_;
  i8 total = 1;
  bool ok = a.NARG <= 7;
  // The part must lie inside each dimension: the start is at least 1 and the end IS+NP-1 is at
  // most ND, while NP may be 0. With ND 3, 4, 1, 1, 1, 1, 1 the strides are 1, 3, 12, 12, 12, 12,
  // 12 and the total is 12.
  for (std::size_t d = 0; d < 7 && ok; ++d) {
    ok = a.ND[d] >= 1 && a.NP[d] >= 0 && a.IS[d] >= 1 && static_cast<i8>(a.IS[d]) + a.NP[d] - 1 <= a.ND[d];
    stride_[d] = total;
    total *= ok ? a.ND[d] : 1;
    // The running product is kept in 64 bits, so an element count above the i4 maximum is caught
    // before it can wrap.
    ok = ok && total <= std::numeric_limits<i4>::max();
  }
  // The whole declared array, not just the part, must fit in the span of the type being printed.
  ok = ok && total <= static_cast<i8>(real_ ? a.RARR.size() : a.IARR.size());
  if (ok) return true;
  err = "E-Check failure on inputs";
  PERETM(kName, err);
  return false;
}

// Step 8: room in the block heading lines for the two lines of each submatrix.
bool ArrayPrint::heading_room(Chars err) {
  auto& a = a_;
  // Usable lines are the smaller of the declared MXMXHD and the number of lines MXHEAD holds.
  const i4 room = std::min(a.MXMXHD, static_cast<i4>(a.MXHEAD.count()));
  const i4 adds = a.LABELS != 0 ? 2 : 1;
  if (a.MXHEAD.len() < kMinHeading)
    a.PMSG = "E-Matrix headers too short";
  else if (a.NMXHD + adds > room)
    a.PMSG = "E-Too many matrix headers already defined";
  else {
    // NMXHD now covers the new lines for WR2DMT; run puts it back to its entry value at the end.
    a.NMXHD += adds;
    return true;
  }
  err = a.PMSG;
  PERETM(kName, err);
  return false;
}

// Step 9: the part is the whole array, or a submatrix fits the work array.
bool ArrayPrint::work_room(Chars err) {
  auto& a = a_;
  // Without a work array each submatrix is read in place, which gives a contiguous column-major
  // block only when every dimension is taken whole from position 1.
  if (a.USEWK == 0) {
    for (std::size_t d = 0; d < 7; ++d)
      if (a.NP[d] != a.ND[d] || a.IS[d] != 1) return internal_failure(kName, "E-USEWK problem", err), false;
    return true;
  }
  // A submatrix needs rows times columns elements, the sizes of the first two ranks, each of which
  // is 1 when absent.
  const i8 need = static_cast<i8>(A_[0]) * A_[1];
  const i4 room = real_ ? std::min<i8>(a.MXWKR, static_cast<i8>(a.WKR.size()))
                        : std::min<i8>(a.MXWKI, static_cast<i8>(a.WKI.size()));
  // INCPAR is given the need, capped at the i4 maximum, together with the room and the work
  // array's name.
  INCPAR(static_cast<i4>(std::min<i8>(need, std::numeric_limits<i4>::max())), room, real_ ? a.WKRNAM : a.WKINAM, err);
  return !passed_up_as(kName, err);
}

// Element index (0-based) of the current position, with the row dimension at row_pos and the
// column dimension at col_pos. With ND 3, 4, rows along dimension 1 and columns along dimension 2,
// row 2 and column 3 give (2-1)*1 + (3-1)*3 = 7.
i8 ArrayPrint::offset(i4 row_pos, i4 col_pos) const {
  i8 at = 0;
  for (std::size_t d = 0; d < 7; ++d) {
    i4 p = cur_[d];
    if (nwide_ >= 1 && static_cast<i4>(d) == wide_[0]) p = row_pos;
    if (nwide_ >= 2 && static_cast<i4>(d) == wide_[1]) p = col_pos;
    at += (p - 1) * stride_[d];
  }
  return at;
}

// Step 10.1: the submatrix into the work array, column by column.
void ArrayPrint::copy_submatrix() {
  // Successive rows of one column lie row_stride apart in the array; the work copy packs them
  // column after column with leading size A_[0].
  const i8 row_stride = nwide_ >= 1 ? stride_[static_cast<std::size_t>(wide_[0])] : 1;
  for (i4 j2 = 1; j2 <= A_[1]; ++j2) {
    const i8 from = offset(B_[0], B_[1] + j2 - 1);
    const auto to = static_cast<std::size_t>(j2 - 1) * static_cast<std::size_t>(A_[0]);
    for (i4 j1 = 0; j1 < A_[0]; ++j1) {
      const auto at = static_cast<std::size_t>(from + j1 * row_stride);
      if (real_)
        a_.WKR[to + static_cast<std::size_t>(j1)] = a_.RARR[at];
      else
        a_.WKI[to + static_cast<std::size_t>(j1)] = a_.IARR[at];
    }
  }
}

// A label of the array's NARG dimensions with the element positions given.
bool ArrayPrint::label(const std::array<i4, 7>& pos, Chars text, i4& len, Chars err) const {
  // The label comes from KLSESZ using the sets in ISET; run asks for it with every position 0 to
  // get the set-only label, and headings asks with the fixed and outer positions.
  const auto& a = a_;
  const auto& s = a.ISET;
  KLSESZ(std::max(a.NARG, 0), s[0], s[1], s[2], s[3], s[4], s[5], s[6], pos[0], pos[1], pos[2], pos[3], pos[4],
         pos[5], pos[6], a.NSETS, a.SETNAM, a.SETCOD, a.SETPOS, a.NNAMES, a.ELNAMS, text, len, err);
  return !passed_up_as(kName, err);
}

// Step 10.2: the positions of the submatrix along dimensions 1 to NHEAD,
// joined by ", " and closed by ")".
bool ArrayPrint::position_list(std::string& list, Chars err) const {
  const auto& a = a_;
  list.clear();
  auto number = [&](i4 v) {
    Text<6> digits;
    i4 n = 0;
    KLPITC(v, digits, n, err);
    if (passed_up_as(kName, err)) return false;
    list.append(digits.view().substr(0, static_cast<std::size_t>(n)));
    return true;
  };
  // Row and column dimensions show their span first-last, starting at IFIX when labels are on and
  // the dimension is fixed, else at IS. Outer wide dimensions show their current position and the
  // others their start. With NP 2, 3, 1, 4, IS 1, 1, 2, 1 and no fixes, the third outer position
  // gives "1-2, 1-3, 2, 3)".
  for (i4 d = 0; d < nhead_; ++d) {
    const auto k = static_cast<std::size_t>(d);
    if (d > 0) list.append(", ");
    const bool fixed = a.IFIX[k] != 0 && a.LABELS != 0;
    const bool rows_or_columns = (nwide_ >= 1 && d == wide_[0]) || (nwide_ >= 2 && d == wide_[1]);
    const bool outer = !rows_or_columns && std::find(wide_.begin(), wide_.begin() + nwide_, d) != wide_.begin() + nwide_;
    if (rows_or_columns) {
      const i4 first = fixed ? a.IFIX[k] : a.IS[k];
      if (!number(first)) return false;
      list.push_back('-');
      if (!number(first + a.NP[k] - 1)) return false;
    } else if (!number(fixed ? a.IFIX[k] : outer ? cur_[k] : a.IS[k])) {
      return false;
    }
  }
  list.push_back(')');
  if (list.size() > kListRoom) list.resize(kListRoom);
  return true;
}

// Step 10.3: the two heading lines of the submatrix.
bool ArrayPrint::headings(Chars err) {
  auto& a = a_;
  std::string list;
  if (!position_list(list, err)) return false;
  // Submatrix heading lines go right after the MXHEAD lines the caller had, so each submatrix
  // writes over the previous one's.
  const auto line1 = static_cast<std::size_t>(nmxhd0_ + 1);
  if (a.LABELS == 0) {
    LineBuilder(a.MXHEAD(line1)) << "Next submatrix contains numbers from (" << list;
    return true;
  }
  std::array<i4, 7> pos{};
  // With labels, outer wide dimensions name their current element and all other dimensions their
  // fixed element, so the label names the slice this submatrix is.
  for (std::size_t d = 0; d < 7; ++d) {
    const bool outer = std::find(wide_.begin() + std::min(nwide_, 2), wide_.begin() + nwide_, static_cast<i4>(d)) !=
                       wide_.begin() + nwide_;
    pos[d] = outer ? cur_[d] : a.IFIX[d];
  }
  std::string entry(kEntryLabelRoom, ' ');
  i4 len = 0;
  if (!label(pos, Chars(entry), len, err)) return false;
  const std::string_view name = trimmed(a.CNAME);
  LineBuilder(a.MXHEAD(line1)) << " Next submatrix contains numbers from " << name
                               << std::string_view(entry).substr(0, static_cast<std::size_t>(len)) << " part, which are";
  LineBuilder(a.MXHEAD(line1 + 1)) << "  positions (" << list << " of " << name << setlabel_ << ".";
  return true;
}

// Steps 10.4 to 10.8 for the submatrix at the current positions.
bool ArrayPrint::submatrix(bool first, bool last, Chars err) {
  auto& a = a_;
  // The row is chosen by first and last, the column by the page mode as it came. Mode 3 becomes 1
  // for the first of several submatrices, 2 for the last and 0 between them, and stays 3 when one
  // submatrix is both. Modes outside 0 to 3 are left unchanged.
  static constexpr i4 kMode[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 2, 2}, {0, 1, 3, 3}};
  if (mode0_ >= 0 && mode0_ <= 3) a.PAGPAR[3] = kMode[(first ? 1 : 0) + (last ? 2 : 0)][mode0_];
  const bool as_row = nwide_ == 1 && !a.MDO.empty() && a.MDO[0] != 0;
  if (as_row && A_[1] != 1) return internal_failure(kName, "E-MDO(1) error", err), false;
  if (a.USEWK != 0) copy_submatrix();
  const i4 rowdim = nwide_ >= 1 ? wide_[0] : -1, coldim = nwide_ >= 2 ? wide_[1] : -1;
  auto set_of = [&](i4 d) { return d < 0 ? 0 : a.ISET[static_cast<std::size_t>(d)]; };
  auto fix_of = [&](i4 d) { return d < 0 ? 0 : a.IFIX[static_cast<std::size_t>(d)]; };
  i4 rows = A_[0], cols = A_[1];
  i4 rowset = set_of(rowdim), colset = set_of(coldim), nonamr = fix_of(rowdim), nonamc = fix_of(coldim);
  // LAYPAR(2) and LAYPAR(3) carry the array positions where the rows and columns start.
  a.LAYPAR[1] = B_[0];
  a.LAYPAR[2] = B_[1];
  if (as_row) {
    // One row whose columns run along the first wide dimension, numbered from its start.
    std::swap(rows, cols);
    std::swap(rowset, colset);
    std::swap(nonamr, nonamc);
    std::swap(a.LAYPAR[1], a.LAYPAR[2]);
  }
  const auto n = static_cast<std::size_t>(A_[0]) * static_cast<std::size_t>(A_[1]);
  std::span<const float> r;
  std::span<const i4> i;
  if (a.USEWK != 0) {
    r = real_ ? std::span<const float>(a.WKR).first(n) : r;
    i = real_ ? i : std::span<const i4>(a.WKI).first(n);
  } else {
    // Without a work array the part is the whole array, so the submatrix at the current outer
    // positions is the contiguous block that starts at its element (1, 1).
    const auto at = static_cast<std::size_t>(offset(1, 1));
    r = real_ ? a.RARR.subspan(at, n) : r;
    i = real_ ? i : a.IARR.subspan(at, n);
  }
  Wr2dmtArgs w{.DTYPE = a.DTYPE, .RMAT = r, .IMAT = i, .NROWS = rows, .NCOLS = cols, .NSUBR = rows, .NSUBC = cols,
               .IROW1 = 1, .ICOL1 = 1, .reserved = a.reserved, .PAGPAR = a.PAGPAR, .LAYPAR = a.LAYPAR,
               .VALPAR = a.VALPAR, .MXPGHD = a.MXPGHD, .MXPGFT = a.MXPGFT, .MXMXHD = a.MXMXHD, .NPGHD = a.NPGHD,
               .NPGFT = a.NPGFT, .NMXHD = a.NMXHD, .PGHEAD = a.PGHEAD, .PGFOOT = a.PGFOOT, .MXHEAD = a.MXHEAD,
               .UNIT = a.UNIT, .PMSG = a.PMSG, .PAUSE = a.PAUSE, .ANSWER = a.ANSWER, .FIRSTB = firstb_,
               .NONCE = a.NONCE, .LABELS = a.LABELS, .ROWSET = rowset, .COLSET = colset, .NONAMR = nonamr,
               .NONAMC = nonamc, .NSETS = a.NSETS, .SETCOD = a.SETCOD, .SETPOS = a.SETPOS, .NNAMES = a.NNAMES,
               .ELNAMS = a.ELNAMS};
  WR2DMT(w, err);
  if (err.is_error() || a.PMSG.is_error()) return PERET(kName), false;
  // Only the first submatrix printed gets the caller's FIRSTB.
  firstb_ = 0;
  return true;
}

// Step 10: the submatrices, the third wide dimension varying fastest.
bool ArrayPrint::submatrices(Chars err) {
  // Ranks past nwide_ have size 1, so their counts stay at 1.
  std::array<i4, 5> j{1, 1, 1, 1, 1};  // ranks 3 to 7
  bool first = true;
  while (true) {
    for (std::size_t k = 2; k < 7; ++k)
      if (static_cast<i4>(k) < nwide_) cur_[static_cast<std::size_t>(wide_[k])] = B_[k] + j[k - 2] - 1;
    bool last = true;
    // The last submatrix is the one with every count at its size.
    for (std::size_t k = 2; k < 7; ++k) last = last && j[k - 2] == A_[k];
    if (nhead_ >= 1 && !headings(err)) return false;
    if (!submatrix(first, last, err)) return false;
    // An answer starting with 'f' at a pause stops the remaining submatrices without an error.
    if (a_.ANSWER[0] == 'f' && a_.PAUSE != 0) return true;
    first = false;
    if (last) return true;
    std::size_t k = 0;
    while (j[k] == A_[k + 2]) j[k++] = 1;
    ++j[k];
  }
}

void ArrayPrint::run(Chars err) {
  auto& a = a_;
  real_ = text_eq(a.DTYPE, "r");
  // Any DTYPE other than "r" or "i" fails before any count is saved or changed.
  if (!real_ && !text_eq(a.DTYPE, "i")) return internal_failure(kName, "E-Unexpected DTYPE", err);
  const i4 npghd0 = a.NPGHD, npgft0 = a.NPGFT;
  nmxhd0_ = a.NMXHD;
  mode0_ = a.PAGPAR[3];
  firstb_ = a.FIRSTB;
  if (check(err)) {
    bool empty = false;
    // A part with a zero size along any dimension prints only a note and no submatrix.
    for (i4 p : a.NP) empty = empty || p == 0;
    if (empty) {
      KLTOG("u", a.UNIT, "\\n\\n %s%s\\n", "\\x", "\\x", "This array has a zero dimension and hence",
            " contains no data.", " ", 0, 0, 0.0f, 0.0f, err);
      passed_up_as(kName, err);
    } else {
      wide_.fill(-1);
      A_.fill(1);
      B_.fill(1);
      // Dimensions with two or more entries take ranks in their order: NP 1, 5, 1, 3 puts the rows
      // along dimension 2 and the columns along dimension 4.
      for (std::size_t d = 0; d < 7; ++d) {
        cur_[d] = a.IS[d];
        if (a.NP[d] < 2) continue;
        const auto k = static_cast<std::size_t>(nwide_++);
        wide_[k] = static_cast<i4>(d);
        A_[k] = a.NP[d];
        B_[k] = a.IS[d];
      }
      nhead_ = a.NARG;
      // When NARG is below 1, the list names dimensions up to the last one whose part is longer
      // than 1 or starts past 1. It names none, and no headings are written, when the part is the
      // single element at position 1 of every dimension.
      if (nhead_ < 1) {
        nhead_ = 0;
        for (i4 d = 0; d < 7; ++d)
          if (a.NP[static_cast<std::size_t>(d)] > 1 || a.IS[static_cast<std::size_t>(d)] > 1) nhead_ = d + 1;
      }
      bool ok = true;
      if (a.LABELS != 0) {
        std::string text(kEntryLabelRoom, ' ');
        i4 len = 0;
        // The set-only label, built with every position 0, ends each submatrix's second heading
        // line.
        ok = label({}, Chars(text), len, err);
        setlabel_ = text.substr(0, static_cast<std::size_t>(std::max(len, 0)));
      }
      ok = ok && (nhead_ < 1 || heading_room(err)) && work_room(err);
      if (ok) submatrices(err);
    }
  }
  // Restoring the counts means the heading lines added here are never left in use for the caller.
  a.NPGHD = npghd0;
  a.NPGFT = npgft0;
  a.NMXHD = nmxhd0_;
}

}  // namespace

void WR7DMT(Wr7dmtArgs& a, Chars err) {
  ArrayPrint print(a);
  print.run(err);
}

}  // namespace kel
