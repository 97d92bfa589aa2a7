/*
 * Reads or writes a real array of up to seven dimensions on a text file or at the terminal. RWR7TX
 * checks its arguments and has TXPHMD handle the array's head. That call tells whether a read or a
 * write follows and gives the shown sizes, the dimension count and the dimension order. RWR7TX
 * then checks that the work vector and, for a part of the array, the declared extents hold the
 * values. A write copies the part into the vector from position P and hands it to Writer, which
 * lays the values out in row, column or spreadsheet form. A read fills the vector through R7RVTX
 * and copies it back into the array.
 */
#include "text_files/real_arrays.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "header_array/size_reports.h"
#include "platform/memory.h"
#include "platform/format.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "text_files/array_head.h"
#include "text_files/comment_lines.h"
#include "text_files/labelled_lines.h"
#include "text_files/order_prompt.h"
#include "text_files/real_lines.h"
#include "text_files/real_values.h"

namespace kel {

namespace {

constexpr std::string_view kName = "RWR7TX";
// The line length taken when none is given.
constexpr i4 kDefaultLine = 80;

// Saturates a 64-bit count to the i4 range, so an oversized need still gives a printable value and
// vector length.
i4 clamped(std::int64_t v) {
  return static_cast<i4>(std::clamp<std::int64_t>(v, std::numeric_limits<i4>::min(), std::numeric_limits<i4>::max()));
}

void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
}

bool failed(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

// Copies the part of the array to the vector from position p (to_vector),
// or back, first index fastest: runs of the part's first dimension at a time.
void copy_part(const Rwr7txArgs& a, bool to_vector) {
  // Strides come from the declared extents d, not from the part's sizes: with d = {4, 3, ...} one
  // step of index 2 moves 4 positions.
  std::array<std::int64_t, 7> stride{};
  stride[0] = 1;
  for (std::size_t k = 1; k < 7; ++k) stride[k] = stride[k - 1] * a.d[k - 1];
  std::int64_t runs = 1;
  // Each run covers the part's first dimension; runs counts the combinations of the other six
  // indices, and a zero size in any dimension copies nothing.
  for (std::size_t k = 1; k < 7; ++k) runs *= a.orsz[k];
  const auto run = static_cast<std::size_t>(a.orsz[0]);
  if (runs == 0 || run == 0) return;
  std::array<i4, 7> idx{};
  // The vector side is packed, with runs following one another from position P; for example d =
  // {4, 3, ...}, orst = {2, 1, ...}, orsz = {2, 3, 1, ...} gives three runs of two values at array
  // offsets 1, 5 and 9.
  std::size_t at = static_cast<std::size_t>(a.p - 1);
  for (std::int64_t r = 0; r < runs; ++r) {
    std::int64_t offset = a.orst[0] - 1;
    for (std::size_t k = 1; k < 7; ++k) offset += (a.orst[k] - 1 + idx[k]) * stride[k];
    float* part = a.array.data() + offset;
    float* vec = a.vec.data() + at;
    if (to_vector)
      std::copy(part, part + run, vec);
    else
      std::copy(vec, vec + run, part);
    at += run;
    // The index of dimension 2 steps fastest and rolls over into the next dimension like an
    // odometer.
    for (std::size_t k = 1; k < 7; ++k) {
      if (++idx[k] < a.orsz[k]) break;
      idx[k] = 0;
    }
  }
}

// The writing of the values, once the head is written.
class Writer {
 public:
  Writer(const Rwr7txArgs& a, const std::array<i4, 7>& s, i4 ndim, const std::array<i4, 7>& dimno, bool labels,
         std::string_view csep, Chars err)
      : a_(a), s_(s), ndim_(ndim), dimno_(dimno), labels_(labels), csep_(csep), err_(err),
        names_{a.nsets, a.setcod, a.setpos, a.nnames, a.elnams} {}

  // "sse" with sets given is the labelled spreadsheet; "sso", or "sse" without sets, is the plain
  // one; "col" and "row" write one KLOARE call per column or per row.
  void run() {
    const std::string_view order = trimmed(a_.dftopt.view());
    labelled_ = order == "sse" && a_.setsgv;
    plain_ = order == "sso" || (order == "sse" && !a_.setsgv);
    // Dimensions 3 and up are shown as a sequence of matrices of the first two: s = {2, 3, 4, 5}
    // gives 20 matrices, while one or two dimensions give one.
    std::int64_t matrices = 1;
    for (i4 k = 3; k <= ndim_; ++k)
      matrices = rt::size_product(matrices, std::max(s_[static_cast<std::size_t>(k - 1)], 0));
    // The comment stating the matrix count and size is written only for the row and column forms.
    if (ndim_ >= 3 && !plain_ && !matrices_comment(matrices)) return;
    if (!tables()) return;
    // A one-dimensional array in row order is written as a column unless KEEPIN is set; an order
    // outside the four is an internal error, found only after the tables are built.
    column_ = order == "col" || (order == "row" && !a_.keepin && ndim_ == 1);
    if (!column_ && order != "row" && !labelled_ && !plain_)
      return internal_error("E-Bad value of data format option DFTOPT", err_);
    if (labelled_ || plain_) spreadsheet_layout();

    // number holds, for dimensions 3 to ndim, the index of the matrix being written; elpos_ turns
    // it into the element shown in the headings, and base is the 0-based vector position of the
    // matrix.
    std::array<i4, 7> number{1, 1, 1, 1, 1, 1, 1};
    std::int64_t base = a_.p - 1;
    const i4 s1 = s_[0], s2 = s_[1];
    const i4 d1 = dimno_[0], d2 = dimno_[1];
    for (std::int64_t m = 0; m < matrices; ++m) {
      for (i4 k = 3; k <= ndim_; ++k) {
        const i4 dk = dimno_[static_cast<std::size_t>(k - 1)];
        elpos_[static_cast<std::size_t>(dk)] = start_[static_cast<std::size_t>(dk)] + number[static_cast<std::size_t>(k - 1)] - 1;
      }
      // Row and column forms head every matrix of two or more dimensions; the labelled spreadsheet
      // heads its matrices only from three dimensions on.
      if ((!labelled_ && !plain_ && ndim_ >= 2) || (labelled_ && ndim_ >= 3)) {
        TXSMHD(a_.unit, a_.nargs, a_.setsgv, a_.coefnm, csep_, set_, elpos_, d1, d2, s1, s2, a_.nsets, a_.setnam,
               a_.setcod, a_.setpos, a_.nnames, a_.elnams, err_);
        if (failed(err_)) return;
      }
      bool firstl = true;
      // Column names head a labelled matrix only when the second dimension's set has known names.
      if (labelled_ && names_.known(true, set_[static_cast<std::size_t>(d2)]) && !column_labels()) return;
      if (labelled_ || plain_) {
        for (i4 i = 1; i <= s1; ++i)
          if (!spreadsheet_row(base, i)) return;
      } else if (column_) {
        // Column j starts at base + (j - 1) * s1 + 1 and runs over s1 consecutive values, since
        // the first index is fastest in the vector; firstl marks the call that writes the matrix's
        // first line.
        for (i4 j = 1; j <= s2; ++j) {
          elpos_[static_cast<std::size_t>(d2)] = start_[static_cast<std::size_t>(d2)] + j - 1;
          KLOARE("u", a_.unit, a_.nv, a_.vec, static_cast<i4>(base + std::int64_t{j - 1} * s1 + 1), s1, 1, labels_,
                 a_.setsgv, firstl, "2", ndim_ < 2 ? " " : "1", set_[static_cast<std::size_t>(d2)],
                 elpos_[static_cast<std::size_t>(d2)], set_[static_cast<std::size_t>(d1)], a_.nsets, a_.setcod,
                 a_.setpos, a_.nnames, a_.elnams, err_);
          if (failed(err_)) return;
          firstl = false;
        }
      } else {
        // Row i starts at base + i and steps by s1 to reach its s2 values: with s1 = 3, row 2
        // takes positions base + 2, base + 5, and so on.
        for (i4 i = 1; i <= s1; ++i) {
          elpos_[static_cast<std::size_t>(d1)] = start_[static_cast<std::size_t>(d1)] + i - 1;
          KLOARE("u", a_.unit, a_.nv, a_.vec, static_cast<i4>(base + i), s2, s1, labels_, a_.setsgv, firstl, "1",
                 ndim_ < 2 ? " " : "2", set_[static_cast<std::size_t>(d1)], elpos_[static_cast<std::size_t>(d1)],
                 set_[static_cast<std::size_t>(d2)], a_.nsets, a_.setcod, a_.setpos, a_.nnames, a_.elnams, err_);
          if (failed(err_)) return;
          firstl = false;
        }
      }
      base += std::int64_t{s1} * s2;
      KLTOG("u", a_.unit, " ", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err_);
      if (failed(err_)) return;
      // Advances number like an odometer, dimension 3 fastest, matching the order of matrices in
      // the vector.
      for (i4 k = 3; k <= ndim_; ++k) {
        if (++number[static_cast<std::size_t>(k - 1)] <= s_[static_cast<std::size_t>(k - 1)]) break;
        number[static_cast<std::size_t>(k - 1)] = 1;
      }
    }
  }

 private:
  // The size text comes from KLCXSZ for the first two dimensions and is cut to its reported length
  // len.
  bool matrices_comment(std::int64_t matrices) {
    Text<20> sizes;
    i4 len = 0;
    i4 two = 2;
    KLCXSZ(two, s_[0], s_[1], 1, 1, 1, 1, 1, sizes, len, err_);
    if (failed(err_)) return false;
    const std::string line = " ! (This array is shown as " + std::to_string(matrices) + " matrices - each of size " +
                             std::string(sizes.view().substr(0, static_cast<std::size_t>(len))) + ".)";
    KLTOG("u", a_.unit, R"(%t\n)", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err_);
    return !failed(err_);
  }

  // The per-dimension tables (slot 0: no dimension).
  bool tables() {
    // Slot k serves dimension k; slot 0 keeps start 1 and set 0.
    start_[0] = 1;
    for (i4 k = 1; k <= 7; ++k) {
      const auto at = static_cast<std::size_t>(k);
      const bool arg = k <= a_.nargs;
      start_[at] = a_.orst[at - 1];
      // Dimensions beyond NARGS get set 0; without set tables every argument gets set 1.
      set_[at] = !arg ? 0 : a_.setsgv ? a_.sets[at - 1] : 1;
      elpos_[at] = 0;
      if (!arg) continue;
      // Without sets, a dimension of size 1 shows its single element in the headings; other
      // dimensions keep elpos_ 0 until run sets it.
      if (!a_.setsgv) {
        if (a_.orsz[at - 1] == 1) elpos_[at] = a_.orst[at - 1];
      } else if (a_.fixed[at - 1] < 1) {
        if (a_.orst[at - 1] != 1) {
          internal_error("E-Expect ORST=1", err_);
          return false;
        }
      } else {
        if (a_.orsz[at - 1] != 1) {
          internal_error("E-Expect ORSZ=1", err_);
          return false;
        }
        elpos_[at] = a_.fixed[at - 1];
      }
    }
    return true;
  }

  void spreadsheet_layout() {
    // A row label takes 14 columns (blank, 12 characters, separator) and each value 16; LINLEN 100
    // gives (100 - 14) / 16 = 5 values per line with labels, (100 - 1) / 16 = 6 without, and never
    // fewer than 1.
    const i4 l = a_.linlen > 0 ? a_.linlen : kDefaultLine;
    const i4 set1 = set_[static_cast<std::size_t>(dimno_[0])];
    has_rows_ = labelled_ && (ndim_ >= 2 || s_[0] >= 2 || names_.known(true, set1));
    per_ = std::max(1, has_rows_ ? (l - 14) / 16 : (l - 1) / 16);
    // The formats mirror items_: two A items for the row label and its separator, then a value and
    // a separator per column; 3 * per_ + 2 counts the two lead items plus three per column name.
    value_format_ = (has_rows_ ? "(1X,2A," : "(1X,") + std::to_string(per_) + "(1PG15.8E2,A))";
    label_format_ = "(1X," + std::to_string(3 * per_ + 2) + "A)";
    // lines_ is how many lines each row and the name line wrap into: 10 columns at 4 per line give
    // 3.
    lines_ = s_[1] == 0 ? 0 : (s_[1] - 1) / per_ + 1;
    items_.clear();
    items_.reserve(3 * static_cast<std::size_t>(per_) + 2);
  }

  // One line of the spreadsheet forms: to the file by one formatted write,
  // to the terminal as built (without the leading blank).
  bool spreadsheet_line(const std::string& format) {
    const std::span<const rt::FmtItem> items(items_.data(), items_.size());
    i4 status = 0;
    if (a_.unit != 0) {
      status = rt::write_formatted(a_.unit, format, items);
    } else {
      // The terminal buffer gives each item 16 columns plus 16 spare; its first character, the
      // blank from 1X, is dropped before KLTOG writes it.
      terminal_line_.assign(16 * items_.size() + 16, ' ');
      status = rt::write_internal(Chars(terminal_line_), format, items);
      if (status == 0) {
        KLTOG("t", 0, "%t", R"(\x)", R"(\x)", std::string_view(terminal_line_).substr(1), " ", " ", 0, 0, 0.0f, 0.0f,
              err_);
        if (failed(err_)) return false;
      }
    }
    if (status == 0) return true;
    KLTO(R"(\n Error writing data to a text file.)", err_);
    if (failed(err_)) return false;
    // A failed write is reported once and ends the run with DONE false and no error text, unless
    // the message itself fails.
    a_.done = false;
    return false;
  }

  bool column_labels() {
    const i4 set2 = set_[static_cast<std::size_t>(dimno_[1])];
    for (i4 t = 1; t <= lines_; ++t) {
      items_.clear();
      if (has_rows_) {
        // The 12 blanks and separator stand over the row-label column so names line up with their
        // values; a name of up to 12 characters plus three blanks fills a value's 15 columns.
        items_.emplace_back("            ");
        items_.emplace_back(a_.sep.substr(0, 1));
      }
      for (i4 c = (t - 1) * per_ + 1; c <= std::min(t * per_, s_[1]); ++c) {
        std::string_view name;
        if (!names_.name(names_.offset(set2) + c, name, kName, err_)) return false;
        items_.emplace_back(name.substr(0, 12));
        items_.emplace_back("   ");
        items_.emplace_back(a_.sep.substr(0, 1));
      }
      if (!spreadsheet_line(label_format_)) return false;
    }
    return true;
  }

  bool spreadsheet_row(std::int64_t base, i4 i) {
    const i4 set1 = set_[static_cast<std::size_t>(dimno_[0])];
    for (i4 t = 1; t <= lines_; ++t) {
      items_.clear();
      if (has_rows_) {
        // Only a row's first line carries its name, or "#i" when the set's names are unknown;
        // continuation lines get a blank label.
        row_label_ = " ";
        if (t == 1) {
          if (names_.known(true, set1)) {
            std::string_view name;
            if (!names_.name(names_.offset(set1) + i, name, kName, err_)) return false;
            row_label_ = name;
          } else {
            row_label_ = "#" + std::to_string(i);
          }
        }
        items_.emplace_back(row_label_.view());
        items_.emplace_back(a_.sep.substr(0, 1));
      }
      for (i4 c = (t - 1) * per_ + 1; c <= std::min(t * per_, s_[1]); ++c) {
        // The value at row i, column c of the matrix lies at base + (c - 1) * s1 + i - 1, first
        // index fastest.
        items_.emplace_back(a_.vec[static_cast<std::size_t>(base + std::int64_t{c - 1} * s_[0] + i - 1)]);
        items_.emplace_back(a_.sep.substr(0, 1));
      }
      if (!spreadsheet_line(value_format_)) return false;
    }
    return true;
  }

  const Rwr7txArgs& a_;
  const std::array<i4, 7>& s_;
  i4 ndim_;
  const std::array<i4, 7>& dimno_;
  bool labels_;
  std::string_view csep_;
  Chars err_;
  ElementNames names_;
  std::array<i4, 8> start_{}, set_{}, elpos_{};
  bool labelled_ = false, plain_ = false, column_ = false, has_rows_ = false;
  i4 per_ = 1, lines_ = 0;
  std::string value_format_, label_format_, terminal_line_;
  std::vector<rt::FmtItem> items_;
  Text<12> row_label_;
};

}  // namespace

void RWR7TX(const Rwr7txArgs& a, Chars err) {
  // DONE starts true; only the paths that stop after telling the user why set it false.
  a.done = true;
  const char avch = a.avch.empty() ? ' ' : a.avch[0];
  if (avch != 'a' && avch != 'v') return internal_error("E-Unexpected AVCH", err);
  const bool part = avch == 'a';
  const char act = a.acttp.empty() ? ' ' : a.acttp[0];
  if (act != 'r' && act != 'w') return internal_error("E-Unexpected ACTTP", err);
  const bool known = act == 'w' || a.knowsz;
  const std::string_view order = trimmed(a.dftopt.view());
  // Spreadsheet writes whose value separator is a comma pass ":" to the matrix headings, so the
  // two differ; every other case passes ",".
  const std::string_view csep =
      act == 'w' && (order == "sso" || order == "sse") && !a.sep.empty() && a.sep[0] == ',' ? ":" : ",";
  std::array<i4, 7> sizes{1, 1, 1, 1, 1, 1, 1};
  if (known) sizes = a.orsz;
  // For a part of the array all seven starts must be at least 1, including dimensions beyond
  // NARGS.
  if (part)
    for (i4 k : a.orst)
      if (k < 1) return internal_error("E-Start pos error", err);
  bool showsz = false;
  // showsz is set when any of the first NARGS sizes of the part is 1.
  if (act == 'w')
    for (i4 k = 0; k < std::min(a.nargs, 7); ++k) showsz = showsz || a.orsz[static_cast<std::size_t>(k)] == 1;
  const bool labels = a.nargs != 0 && !a.nolab;

  bool reading = false, writing = false, term = false, exact = false;
  std::array<i4, 7> s{}, dimno{};
  i4 ndim = 1;
  TXPHMD({a.acttp, a.unit, "r", known, a.keepin, a.dftopt, a.sep, a.solns, showsz, sizes, reading, writing, term, s,
          ndim, dimno, labels, exact, a.done, a.hdwant, a.header, a.lname},
         err);
  if (failed(err) || !a.done) return;
  // A read with unknown sizes takes them from the head, so ORSZ is set before the capacity checks
  // below.
  if (reading && !known) a.orsz = s;
  if (reading && term) {
    TXORTR(ndim, a.dftopt, err);
    if (failed(err)) return;
  }
  // The values need vector positions P to P + n - 1, n being the product of the sizes with
  // negatives taken as 0: P = 5 and sizes {3, 4, 1, ...} need positions 5 to 16, within the
  // smaller of NV and the span's length.
  std::int64_t n = 1;
  for (i4 k : a.orsz) n = rt::size_product(n, std::max(k, 0));
  const std::int64_t need = std::int64_t{a.p} + n - 1;
  const i4 nv = std::min<i4>(a.nv, clamped(static_cast<std::int64_t>(a.vec.size())));
  if (a.p < 1 || nv < need) {
    KLTO2(R"(\n The vector array in subroutine '%s' is not large )", R"(\n  enough to complete this read/write.)", kName,
          " ", 0, 0, err);
    if (!err.is_error())
      KLTO2(R"(\n For this to succeed, the value of the parameter '%s' %s)", R"(\x)", a.nvname, "would need to", 0, 0,
            err);
    if (!err.is_error())
      KLTO2("  be increased from its present value of %i %s %i.", R"(\x)", "to at least", " ", a.nv, clamped(need),
            err);
    if (failed(err)) return;
    a.done = false;
    return;
  }
  // Each dimension's last position, start plus size less one, must lie within its declared extent.
  if (part) {
    bool fits = true;
    std::int64_t declared = 1;
    for (std::size_t k = 0; k < 7; ++k) {
      fits = fits && std::int64_t{a.orst[k]} + a.orsz[k] - 1 <= a.d[k];
      declared *= std::max(a.d[k], 1);
    }
    // The declared extents, each counted as at least 1, must not exceed the span holding the
    // array.
    if (declared > static_cast<std::int64_t>(a.array.size())) return internal_error("E-Unexpected array size", err);
    if (!fits) {
      KLTO2(R"(\n The array in subroutine '%s' is not large )", R"(\n  enough to complete this read/write.)", kName,
            " ", 0, 0, err);
      if (!err.is_error())
        KLTO1(R"(\n For this to succeed, at least one of its %s)", "dimesnions would need to be increased.", 0, err);
      if (failed(err)) return;
      a.done = false;
      return;
    }
  }
  if (writing) {
    if (part) copy_part(a, true);
    Writer(a, s, ndim, dimno, labels, csep, err).run();
    // Writer has already traced any error, so it is not traced again here.
    if (err.is_error() || !a.done) return;
  } else {
    R7RVTX(a.unit, a.dftopt.view(), s, ndim, a.vec, nv, a.p, a.done, err);
    if (failed(err) || !a.done) return;
    if (part) copy_part(a, false);
  }
  // The report follows only for a file, not for the terminal.
  if (a.report && !term) {
    RPRWHS(a.acttp.substr(0, 1), "r", ndim, s, false, "    ", 78, err);
    failed(err);
  }
}

}  // namespace kel
