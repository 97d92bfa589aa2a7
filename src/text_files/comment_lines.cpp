/*
 * Writes the comment lines that go before values on a text file. QGHWCT writes a coefficient's
 * heading: the name with its set label, a dashed underline, and the array's size, either on the
 * same line or, when that would pass column 78, on a line of its own. TXSMHD writes the one or two
 * heading lines of a submatrix, naming its row and column sets or its positions, and plus_fill
 * pads the last line with "+". Both build their lines in std::string, print them through KLTOG and
 * pass failures up under their own names.
 */
#include "text_files/comment_lines.h"

#include <string>

#include "header_array/size_reports.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "text_files/entry_labels.h"
#include "text_files/part_extents.h"

namespace kel {

namespace {

// The last column a matrix comment fills with "+".
constexpr std::size_t kPlusTo = 78;
// The longest matrix comment line before its "+" fill.
constexpr std::size_t kCommentMax = 72;

bool failed(std::string_view name, Chars err) {
  if (!err.is_error()) return false;
  PERET(name);
  return true;
}

// A blank, then "+" from two columns behind the text to column 78.
void plus_fill(std::string& line) {
  // Lines ending past column 76 get no fill; a 60-character line gets a blank in column 61 and "+"
  // in columns 62 to 78.
  if (line.size() + 2 > kPlusTo) return;
  line.push_back(' ');
  line.append(kPlusTo - line.size(), '+');
}

std::string_view set_name(CharArrayRef setnam, i4 nsets, i4 s) {
  // Set numbers outside 1 to NSETS, or beyond the table, give an empty name.
  if (s < 1 || s > nsets || static_cast<std::size_t>(s) > setnam.count()) return "";
  return trimmed(setnam.get(static_cast<std::size_t>(s)));
}

}  // namespace

void QGHWCT(i4 unit, std::string_view coefnm, i4 n, std::span<const i4> ct, std::span<const i4> sets,
            std::span<const i4> elpos, i4 nsets, CharArrayRef setnam, CharArrayRef setcod, std::span<const i4> setpos,
            i4 nnames, CharArrayRef elnams, Chars err) {
  constexpr std::string_view kName = "QGHWCT";
  i4 len = 0;
  QBSLL(coefnm, len, err);
  std::string line = " ! Values of ";
  line.append(coefnm.substr(0, static_cast<std::size_t>(len)));
  std::size_t underline = line.size();
  std::string size_line;
  // A count of 0 or less means a single number: no label and no size.
  if (n <= 0) {
    line += "  (a single number)";
  } else {
    std::array<i4, 7> s{}, x{}, c{1, 1, 1, 1, 1, 1, 1};
    // Dimensions past n keep set 0, position 0 and size 1.
    for (std::size_t k = 0; k < 7 && k < static_cast<std::size_t>(n); ++k) {
      s[k] = k < sets.size() ? sets[k] : 0;
      x[k] = k < elpos.size() ? elpos[k] : 0;
      c[k] = k < ct.size() ? ct[k] : 1;
    }
    Text<kEntryLabelRoom> label;
    i4 llen = 0;
    KLSESZ(n, s[0], s[1], s[2], s[3], s[4], s[5], s[6], x[0], x[1], x[2], x[3], x[4], x[5], x[6], nsets, setnam,
           setcod, setpos, nnames, elnams, label, llen, err);
    if (failed(kName, err)) return;
    line.append(label.view().substr(0, static_cast<std::size_t>(llen)));
    underline = line.size();
    Text<80> sizes;
    i4 slen = 0;
    i4 last = n;
    KLCXSZ(last, c[0], c[1], c[2], c[3], c[4], c[5], c[6], sizes, slen, err);
    if (failed(kName, err)) return;
    const std::string_view text = sizes.view().substr(0, static_cast<std::size_t>(slen));
    // " - an array of size " is 20 characters, so the size stays on the first line only if that
    // line then ends by column 78; a label ending at column 40 leaves room for an 18-character
    // size.
    if (underline + 20 + text.size() <= 78) {
      line += " - an array of size ";
      line += text;
    } else {
      size_line = " ! This array is of size ";
      size_line += text;
    }
  }
  // The underline runs under the name and its label, however long they are.
  std::string dashes(underline, '-');
  // The first two columns are set to " !" so the underline is itself a comment line; the underline
  // is at least 13 long, the length of " ! Values of ", so both indexes exist.
  dashes[0] = ' ';
  dashes[1] = '!';
  KLTOG("u", unit, R"(\n !)", R"(\n%t)", R"(\n%t\n !)", line, dashes, " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(kName, err)) return;
  if (!size_line.empty()) {
    KLTOG("u", unit, R"(%t\n !)", R"(\x)", R"(\x)", size_line, " ", " ", 0, 0, 0.0f, 0.0f, err);
    failed(kName, err);
  }
}

void TXSMHD(i4 unit, i4 ndim, bool setsgv, std::string_view coefnm, std::string_view labsep, std::span<const i4> sets,
            std::span<i4> elpos, i4 rowdim, i4 coldim, i4 nrows, i4 ncols, i4 nsets, CharArrayRef setnam,
            CharArrayRef setcod, std::span<const i4> setpos, i4 nnames, CharArrayRef elnams, Chars err) {
  constexpr std::string_view kName = "TXSMHD";
  auto slot = [](std::span<const i4> a, i4 k) { return k >= 0 && static_cast<std::size_t>(k) < a.size() ? a[k] : 0; };
  // The row and column dimensions are marked -1 in the caller's ELPOS before the label is built,
  // and they stay marked after the call.
  if (rowdim >= 0 && static_cast<std::size_t>(rowdim) < elpos.size()) elpos[static_cast<std::size_t>(rowdim)] = -1;
  if (coldim >= 0 && static_cast<std::size_t>(coldim) < elpos.size()) elpos[static_cast<std::size_t>(coldim)] = -1;
  const std::span<const i4> pos(elpos.data(), elpos.size());
  std::string line;
  if (setsgv) {
    Text<kEntryLabelRoom> label;
    i4 llen = 0;
    KLSES2(ndim, labsep, slot(sets, 1), slot(sets, 2), slot(sets, 3), slot(sets, 4), slot(sets, 5), slot(sets, 6),
           slot(sets, 7), slot(pos, 1), slot(pos, 2), slot(pos, 3), slot(pos, 4), slot(pos, 5), slot(pos, 6),
           slot(pos, 7), nsets, setnam, setcod, setpos, nnames, elnams, label, llen, err);
    if (failed(kName, err)) return;
    i4 len = 0;
    QBSLL(coefnm, len, err);
    line = " ! The matrix ";
    // The coefficient name is cut to at most 64 characters.
    line.append(coefnm.substr(0, std::min<std::size_t>(static_cast<std::size_t>(len), 64)));
    line.append(label.view().substr(0, static_cast<std::size_t>(llen)));
    std::string tail = " with %1 in ";
    tail += set_name(setnam, nsets, slot(sets, rowdim));
    tail += " and %2 in ";
    tail += set_name(setnam, nsets, slot(sets, coldim));
    tail += ".";
    // When name, label and set tail together would pass 72 characters, the first part goes out on
    // its own and the tail starts a new " ! " line.
    if (line.size() + tail.size() > kCommentMax) {
      KLTOG("u", unit, "%t", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(kName, err)) return;
      line = " ! ";
    }
    line += tail;
  } else {
    const std::array<i4, 7> ones{1, 1, 1, 1, 1, 1, 1};
    std::array<i4, 7> starts{};
    // Without sets, the positions are passed as starts with every size 1.
    for (i4 k = 1; k <= 7; ++k) starts[static_cast<std::size_t>(k - 1)] = slot(pos, k);
    Text<kEntryLabelRoom> extents;
    i4 elen = 0;
    KLCPSZ(std::max(ndim, 1), starts, ones, extents, elen, err);
    if (failed(kName, err)) return;
    line = " ! The ";
    line.append(extents.view().substr(0, static_cast<std::size_t>(elen)));
    line += " submatrix with %1=1-" + std::to_string(nrows) + ", %2=1-" + std::to_string(ncols) + ".";
    // This form cannot be split, so a line longer than 71 characters is an error and nothing is
    // written.
    if (line.size() + 1 > kCommentMax) {
      err = "E-Line too long";
      KLPGER(0, err);
      PERETM(kName, err);
      return;
    }
  }
  plus_fill(line);
  KLTOG("u", unit, "%t", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
  failed(kName, err);
}

}  // namespace kel
