/*
 * Writes one display of a coefficient, or of a part of it, on the Display file. QGDSP wraps its
 * arguments in a Display, whose run checks the page settings and fills the 16-entry parameter
 * block. It then builds the heading blocks and either writes the short no-data display, when any
 * part size is zero, or hands everything to the labelled-array printer WR7DMT. The mode flag ppd_
 * decides which heading blocks get lines. The caller's page, line and decimals counters are
 * changed in place through the argument references.
 */
#include "engine/output/display_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "header_array/size_reports.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "text_files/print_trace.h"
#include "services/install_params.h"
#include "services/message_formatter.h"
#include "text_files/array_print.h"
#include "text_files/entry_labels.h"
#include "text_files/heading_layout.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGDSP";
// kLine is the width of every heading line; the three counts are the block capacities, also passed
// to the printer as its maxima.
constexpr std::size_t kLine = 200;
constexpr i4 kPageHeads = 5, kFootLines = 4, kTitleLines = 8;



// The three heading blocks with their line counts.
struct Headings {
  CharArray page{kLine, kPageHeads}, foot{kLine, kFootLines}, title{kLine, kTitleLines};
  i4 npage = 0, nfoot = 0, ntitle = 0;

  // A line past the block's capacity is dropped silently; n is 1-based, so the first line lands at
  // index 1.
  static void add(CharArray& block, i4& n, std::string_view line) {
    if (static_cast<std::size_t>(n) >= block.count()) return;
    block(static_cast<std::size_t>(++n)) = line;
  }
};

class Display {
 public:
  explicit Display(QgdspArgs& a) : a_(a) {}
  void run(Chars err);

 private:
  bool heading_lines(Chars err);
  bool label(const std::array<i4, 7>& sets, const std::array<i4, 7>& pos, std::string& out, Chars err) const;
  void no_data(Chars err);
  void values(Chars err);
  bool write_block(CharArray& block, i4 n, Chars err);

  QgdspArgs& a_;
  Headings h_;
  std::array<i4, 16> block_{};
  bool ppd_ = false;
  Text<12> page_text_;
  i4 page_len_ = 0;
};

// KLSESZ builds the label text from the sets and, where a position is nonzero, a fixed element;
// its returned length cuts the text, a negative length giving an empty label.
bool Display::label(const std::array<i4, 7>& s, const std::array<i4, 7>& p, std::string& out, Chars err) const {
  const auto& a = a_;
  std::string text(kEntryLabelRoom, ' ');
  i4 len = 0;
  KLSESZ(a.N, s[0], s[1], s[2], s[3], s[4], s[5], s[6], p[0], p[1], p[2], p[3], p[4], p[5], p[6], a.MMNST, a.STNM,
         a.STELST, a.ELAD, a.MMEL, a.STEL, Chars(text), len, err);
  if (passed_up_as(kName, err)) return false;
  out = text.substr(0, static_cast<std::size_t>(std::max(len, 0)));
  return true;
}

// Steps 3 to 5: the title, size and label lines in the blocks of the mode.
bool Display::heading_lines(Chars err) {
  const auto& a = a_;
  // The display is of the whole coefficient only if every one of the seven arguments starts at
  // most at 1, covers its full set, fixes no element and uses the coefficient's own set.
  bool whole = true;
  for (std::size_t k = 0; k < 7; ++k)
    whole = whole && a.ST[k] <= 1 && a.CT[k] >= a.FULL[k] && a.ELPOS[k] == 0 && a.PSETS[k] == a.SETS[k];
  i4 n = 0;
  QBSLL(a.NAME, n, err);
  if (passed_up_as(kName, err)) return false;
  const std::string name(a.NAME.substr(0, static_cast<std::size_t>(n)));
  std::string full, part;
  // Both labels are needed only with arguments; the part label only when the display is of a part.
  if (a.N > 0 && !label(a.SETS, {}, full, err)) return false;
  if (a.N > 0 && !whole && !label(a.PSETS, a.ELPOS, part, err)) return false;
  Text<128> sizes;
  i4 lastd = a.N, lsize = 0;
  const auto& c = a.CT;
  KLCXSZ(lastd, c[0], c[1], c[2], c[3], c[4], c[5], c[6], sizes, lsize, err);
  if (passed_up_as(kName, err)) return false;
  // The size text is cut to the length KLCXSZ returned, clamped to the 128-character buffer.
  const std::string size_text(sizes.view().substr(0, static_cast<std::size_t>(std::clamp<i4>(lsize, 0, 128))));

  std::string title, size;
  // For a coefficient A over set S shown whole, the title becomes "Display of (all of) 'A(S)'."; a
  // part puts its own label first and the whole name on the size line.
  if (a.N == 0) {
    title = "Display of (all of) '" + name + "'.";
    size = " This coefficient is of size 1.";
  } else if (whole) {
    title = "Display of (all of) '" + name + full + "'.";
    size = " This coefficient is of size " + size_text + ".";
  } else {
    title = "Display of the " + name + part + " part of";
    size = " '" + name + full + "'." + " This part is of size " + size_text + ".";
  }
  std::vector<std::string_view> labels;
  // Only nonblank lines among the first NLAB, and no more than LABEL holds, are kept.
  for (i4 k = 1; k <= a.NLAB && static_cast<std::size_t>(k) <= a.LABEL.count(); ++k)
    if (len_trim(a.LABEL.get(static_cast<std::size_t>(k))) > 0) labels.push_back(a.LABEL.get(static_cast<std::size_t>(k)));
  // run refuses widths under 70 before this, so the dash count, four short of the page width, is
  // always positive.
  const std::string dashes(static_cast<std::size_t>(a.DSPWID - 4), '-');
  // Continuous mode puts the title, size and labels once in the title block, with a page line that
  // names the file; page mode repeats them in each page head.
  if (!ppd_) {
    if (!text_eq(a.caller, "qg") && !text_eq(a.caller, "dx")) return internal_failure(kName, "E-Unexpected CALLER", err), false;
    Headings::add(h_.title, h_.ntitle, std::string(kLine, '+'));
    Headings::add(h_.title, h_.ntitle, title);
    Headings::add(h_.title, h_.ntitle, size);
    for (std::string_view l : labels) Headings::add(h_.title, h_.ntitle, l);
    Headings::add(h_.title, h_.ntitle, " ");
    Headings::add(h_.page, h_.npage, "Page %1 of this Display file");
    Headings::add(h_.page, h_.npage, dashes);
  } else {
    Headings::add(h_.page, h_.npage, "Page %1 of " + title);
    Headings::add(h_.page, h_.npage, size);
    for (std::string_view l : labels) Headings::add(h_.page, h_.npage, l);
    Headings::add(h_.page, h_.npage, dashes);
    Headings::add(h_.foot, h_.nfoot, dashes);
    // The footer's second line is the page head's first, so each page ends with its "Page %1 of"
    // title line.
    Headings::add(h_.foot, h_.nfoot, h_.page.get(1));
  }
  return true;
}

// Lines 1 to n of a heading block, "%1" standing for the page number.
bool Display::write_block(CharArray& block, i4 n, Chars err) {
  // The page number text becomes a one-entry substitution array, with its used length, for the %1
  // in each line.
  const CharArrayRef sub(page_text_.data(), page_text_.size(), 1);
  const i4 len[1] = {page_len_};
  WRPARL(a_.UNIT, static_cast<i4>(block.count()), block, 1, n, sub, 1, len, a_.DSPWID, err);
  return !passed_up_as(kName, err);
}

// Step 7: a display with an empty set.
void Display::no_data(Chars err) {
  auto& a = a_;
  auto write = [&](std::string_view tmpl, std::string_view text) {
    KLTOG("f", a.UNIT, tmpl, "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
    return !passed_up_as(kName, err);
  };
  if (ppd_) {
    i4 ff = 0;
    KLBNF1("ff", ff, err);
    if (passed_up_as(kName, err)) return;
    const char c = static_cast<char>(ff);
    if (!write("%s", std::string_view(&c, 1))) return;
    a.DSPLIN = 0;
    a.DSPPAG = 1;
  }
  // The page text is taken after any restart, so page mode shows page 1.
  KLPITC(a.DSPPAG, page_text_, page_len_, err);
  if (passed_up_as(kName, err)) return;
  if (!ppd_) {
    if (!write("\\n\\n\\n ", " ") || !write_block(h_.title, h_.ntitle, err)) return;
    // The extra 3 counts the three newlines written before the title block.
    a.DSPLIN += h_.ntitle + 3;
  } else {
    if (!write_block(h_.page, h_.npage, err)) return;
    a.DSPLIN += h_.npage;
  }
  if (!write("\\n\\n  (There is no data to show since one of the %s.)\\n\\n", "sets is empty")) return;
  // The message with its leading and trailing newlines takes five lines.
  a.DSPLIN += 5;
  if (!ppd_ || a.UNIT == 0) return;
  for (; a.DSPLIN < a.DSPLPG - 3; ++a.DSPLIN)
    if (!write(" ", " ")) return;
  write_block(h_.foot, h_.nfoot, err);
}

// Step 8: the values through the labelled-array printer.
void Display::values(Chars err) {
  auto& a = a_;
  Text<70> pmsg;
  Text<1> answer;
  i4 pause = 0;
  // MDO's single flag asks the printer to show a one-dimensional array as a row.
  const std::array<i4, 1> mdo{a.DSPROW ? 1 : 0};
  // block_ is split into the printer's groups: entry 0 alone, then 6 page, 4 layout and 5 value
  // parameters, which together take up all 16 entries set in run.
  Wr7dmtArgs w{.DTYPE = a.CSTP, .RARR = a.RVALS, .IARR = a.IVALS, .ND = a.DIM, .NP = a.CT, .IS = a.ST,
               .NARG = a.N, .USEWK = a.USEWK, .MXWKR = a.DRWORK, .WKRNAM = a.RWNAME, .WKR = a.RWORK,
               .MXWKI = a.DIWORK, .WKINAM = a.IWNAME, .WKI = a.IWORK, .reserved = block_[0],
               .PAGPAR = std::span<i4, 6>(block_.data() + 1, 6), .LAYPAR = std::span<i4, 4>(block_.data() + 7, 4),
               .VALPAR = std::span<i4, 5>(block_.data() + 11, 5), .MXPGHD = kPageHeads, .MXPGFT = kFootLines,
               .MXMXHD = kTitleLines, .NPGHD = h_.npage, .NPGFT = h_.nfoot, .NMXHD = h_.ntitle,
               .PGHEAD = h_.page, .PGFOOT = h_.foot, .MXHEAD = h_.title, .UNIT = a.UNIT, .PMSG = pmsg,
               .PAUSE = pause, .ANSWER = answer, .FIRSTB = 1, .NONCE = h_.ntitle, .LABELS = 1, .CNAME = a.NAME,
               .ISET = a.PSETS, .IFIX = a.ELPOS, .NSETS = a.MMNST, .SETNAM = a.STNM, .SETCOD = a.STELST,
               .SETPOS = a.ELAD, .NNAMES = a.MMEL, .ELNAMS = a.STEL, .MDO = mdo};
  WR7DMT(w, err);
  if (passed_up_as(kName, err)) return;
  // A nonblank message back from the printer becomes an error by replacing its first character
  // with "E".
  if (!pmsg.blank()) {
    pmsg[0] = 'E';
    err = pmsg.view();
    PERETM(kName, err);
    return;
  }
  // Continuous mode writes back the printer's page (entry 3) and lines used (entry 5) so the next
  // display continues from there; page mode leaves them.
  if (ppd_) return;
  a.DSPPAG = block_[3];
  a.DSPLIN = block_[5];
}

void Display::run(Chars err) {
  auto& a = a_;
  // Out-of-range settings are refused before anything is written.
  if (a.DSPWID < 70 || a.DSPWID > 200 || a.DSPLPG < 20) return internal_failure(kName, "E-DSPWID or DSPLPG not as expected", err);
  a.DSPDEC = std::clamp(a.DSPDEC, 0, 10);
  ppd_ = a.DSPNEW;
  // Entries 3 and 5 carry the running page and line in continuous mode and start at 0 in page
  // mode; entry 12 holds the clamped decimals and entry 14 is 0 when identical-row lines are
  // omitted.
  block_ = {1, a.DSPLPG, a.DSPWID, ppd_ ? 0 : a.DSPPAG, ppd_ ? 3 : 0, ppd_ ? 0 : a.DSPLIN, 9, 1, 1, 1, 1, 9,
            a.DSPDEC, 1, a.DSPOMI ? 0 : 1, 1};
  if (!heading_lines(err)) return;
  // A zero part size means an empty set, so the no-data display replaces the values.
  for (i4 c : a.CT)
    if (c == 0) return no_data(err);
  values(err);
}

}  // namespace

void QGDSP(QgdspArgs& a, Chars err) {
  Display display(a);
  display.run(err);
}

}  // namespace kel
