/*
 * Runs before each printed row to end and begin pages and to head blocks. CHKNPG tests whether the
 * page is full and closes the open page with its foot lines. It then begins the next page with a
 * form feed, a blank line or a terminal pause, and writes the page heading. At a page start or a
 * block's first row it writes the block heading lines, the two column-heading lines and the
 * column-label line. NLINE counts every line written. HeadingTexts supplies the numbers placed
 * into heading lines and refills them once the page number changes.
 */
#include "text_files/page_control.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/format.h"
#include "services/answers.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "text_files/print_trace.h"
#include "services/message_formatter.h"
#include "text_files/heading_layout.h"
#include "text_files/matrix_rows.h"

namespace kel {

namespace {

constexpr std::string_view kName = "CHKNPG";
constexpr std::size_t kRecord = 200;

// The five texts of the heading lines: the page number, the row's shown
// number, an empty text, the block's first and last shown column.
class HeadingTexts {
 public:
  // Fills its five texts on first use, after each page change.
  explicit HeadingTexts(const ChknpgArgs& a) : a_(a) {}

  // Heading lines FIRST to LAST of LINES (of declared size SIZE) through WRPARL.
  bool write(i4 size, CharArrayRef lines, i4 first, i4 last, Chars err) {
    if (!filled_ && !fill(err)) return false;
    WRPARL(a_.UNIT, size, lines, first, last, texts_, 5, lengths_, a_.PAGWID, err);
    return ok(err);
  }
  // The page number after a new page has begun.
  void page_changed() { filled_ = false; }

 private:
  bool fill(Chars err) {
    // Slot 2 stays empty.
    const i4 numbers[5] = {a_.PAGENO, a_.ROWOFF + a_.IROW, 0, a_.COLOFF + a_.FC, a_.COLOFF + a_.LC};
    for (std::size_t k = 0; k < 5; ++k) {
      texts_(k + 1).fill();
      lengths_[k] = 0;
      if (k == 2) continue;
      KLPITC(numbers[k], texts_(k + 1), lengths_[k], err);
      if (!ok(err)) return false;
    }
    filled_ = true;
    return true;
  }
  static bool ok(Chars err) {
    if (!err.is_error()) return true;
    PERET(kName);
    return false;
  }

  const ChknpgArgs& a_;
  std::array<char, kRecord * 5> store_;
  CharArrayRef texts_{store_.data(), kRecord, 5};
  std::array<i4, 5> lengths_{};
  bool filled_ = false;
};



// An empty line on the unit ("u": the terminal for unit 0, "f": the unit only).
bool empty_line(std::string_view dest, i4 unit, Chars err) {
  KLTOG(dest, unit, " ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  return !passed_up_as(kName, err);
}

// Step 2: whether a new page must begin before this row.
bool page_full(const ChknpgArgs& a, i4 nskph, i4 lbl) {
  // At a block's first row, the heading lines (with 3 for the blank and two column-heading lines)
  // must leave MINROW rows. With PL 53, MINROW 2, NLINE 40, NMXHD 3 and a label line, 40+3+1+3 =
  // 47 is not above 52, so the page goes on.
  if (a.IROW == a.IROW1) return a.NLINE + (a.NMXHD - nskph) + lbl + 3 > a.PL - a.MINROW + 1;
  // All remaining rows fit on this page.
  if (a.IROWN - a.IROW < a.PL - a.NLINE) return false;
  // Within MINROW lines of the end, the page breaks now if fewer than MINROW rows would spill
  // over; it always breaks once NLINE reaches PL.
  return (a.NLINE >= a.PL - a.MINROW && a.IROWN - (a.IROW + a.PL - a.NLINE) < a.MINROW) || a.NLINE >= a.PL;
}

// Step 10: the two column-heading lines of the block.
bool column_heading(const ChknpgArgs& a, Chars err) {
  std::string_view fmt = a.FMTFUL.substr(0, static_cast<std::size_t>(std::clamp<i4>(a.LFMTFU, 0, static_cast<i4>(a.FMTFUL.size()))));
  bool numbers = true;
  // Layout 3, a last part block or a block of totals alone takes the part or totals format instead
  // of the full one.
  if (a.LAYOUT == 3 || a.LASTPB == 1 || a.TOTONL == 1) {
    if (a.LASTPB == 1 && a.NREM > 0) {
      if (a.LAYOUT == 1 || a.LAYOUT == 5)
        fmt = a.FMTTOT.substr(0, static_cast<std::size_t>(std::clamp<i4>(a.LFMTTO, 0, static_cast<i4>(a.FMTTOT.size()))));
      else if (a.LAYOUT == 2 || a.LAYOUT == 4)
        fmt = a.FMTPRT.substr(0, static_cast<std::size_t>(std::clamp<i4>(a.LFMTPR, 0, static_cast<i4>(a.FMTPRT.size()))));
      else
        return internal_failure(kName, "E-Invalid format mix with last column", err), false;
    } else {
      if (a.TOTONL != 1) return internal_failure(kName, "E-Invalid format mix", err), false;
      fmt = a.FMTTOT.substr(0, static_cast<std::size_t>(std::clamp<i4>(a.LFMTTO, 0, static_cast<i4>(a.FMTTOT.size()))));
      numbers = false;
    }
  }
  std::vector<rt::FmtItem> items;
  if (numbers)
    for (i4 c = a.FC; c <= a.LC; ++c) items.emplace_back(a.COLOFF + c);
  CharArray rec(kRecord, 2);
  const i4 status = rt::write_internal(rec.ref(), fmt, items);
  if (status != 0) return internal_write_failed(kName, status, err), false;
  KLTOG("u", a.UNIT, "%t", "\\n%t", "\\x", rec.get(1), rec.get(2), " ", 0, 0, 0.0f, 0.0f, err);
  return !passed_up_as(kName, err);
}

}  // namespace

void CHKNPG(ChknpgArgs& a, Chars err) {
  // After the first block, the NONCE leading heading lines are skipped.
  const i4 nskph = a.FIRSTB == 0 ? a.NONCE : 0;
  const i4 lbl = len_trim(a.LABLIN) > 0 ? 1 : 0;
  a.ANSWER = "c";
  HeadingTexts texts(a);
  if (a.NEWPG == 0 && page_full(a, nskph, lbl)) a.NEWPG = 1;
  if (a.NEWPG == 1 || a.NEWPG == 2) {
    // A foot is written only when a page is open.
    if (a.PAGEON == 1 && a.NPGFT >= 1) {
      if (a.UNIT != 0) {
        // Pads a file page so the foot sits at its bottom: PL 53 and NLINE 50 give 5 empty lines.
        const i4 fill = std::max(a.PL - a.NLINE + 1, 0) + 1;
        for (i4 k = 0; k < fill; ++k)
          if (!empty_line("f", a.UNIT, err)) return;
      } else {
        KLTO(" ", err);
        if (passed_up_as(kName, err)) return;
      }
      if (!texts.write(a.MXPGFT, a.PGFOOT, 1, a.NPGFT, err)) return;
    }
    if (a.NEWPG == 2) {
      // Closing only: the page counts as full and no new page begins.
      a.NLINE = a.PL;
      return;
    }
    a.PAGENO += 1;
    texts.page_changed();
    if (a.UNIT == 0 && a.PAUSE != 0) {
      Text<80> answer;
      KLPAUS(answer, err);
      if (passed_up_as(kName, err)) return;
      if (answer[0] == 'f' || answer[0] == 'F') {
        a.ANSWER = "f";
        return;
      }
      // "n" ends pausing and drops the foot lines for the rest of the print.
      if (answer[0] == 'n' || answer[0] == 'N') {
        a.ANSWER = "n";
        a.PAUSE = 0;
        a.NPGFT = 0;
      }
    } else if (a.UNIT == 0) {
      KLTO(" ", err);
      if (passed_up_as(kName, err)) return;
    } else {
      KLTOG("f", a.UNIT, "%s", "\\x", "\\x", a.FFCHAR.substr(0, 1), " ", " ", 0, 0, 0.0f, 0.0f, err);
      if (passed_up_as(kName, err)) return;
    }
    a.PAGEON = 1;
    if (a.NPGHD >= 1 && !texts.write(a.MXPGHD, a.PGHEAD, 1, a.NPGHD, err)) return;
    a.NLINE = a.NPGHD;
  }
  // Block headings come only at a new page or a block's first row.
  if (a.NEWPG != 1 && a.IROW != a.IROW1) return;
  if (nskph < a.NMXHD) {
    if (!empty_line("u", a.UNIT, err)) return;
    if (!texts.write(a.MXMXHD, a.MXHEAD, nskph + 1, a.NMXHD, err)) return;
    // The heading lines shown plus the empty line before them.
    a.NLINE += a.NMXHD - nskph + 1;
    // Later blocks then skip the NONCE leading lines.
    a.FIRSTB = 0;
  }
  if (!empty_line("u", a.UNIT, err)) return;
  a.NLINE += 1;
  if (!column_heading(a, err)) return;
  a.NLINE += 2;
  if (lbl == 1) {
    KLTOG("u", a.UNIT, "%t", "\\x", "\\x", a.LABLIN, " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (passed_up_as(kName, err)) return;
    a.NLINE += 1;
  }
}

}  // namespace kel
