/*
 * Builds and writes single lines of a labelled matrix print: a row's entries after its label, the
 * row label itself, and the test of whether a set's element names are shown. WR2D1R edits each
 * entry into a valwid-wide field followed by a blank and writes the line. WR2DRS fills the label
 * with the row number and, where shown, the element name. internal_write_failed reports a failed
 * edit with its status.
 */
#include "text_files/matrix_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/number_edit.h"
#include "platform/status.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "text_files/print_trace.h"
#include "services/message_formatter.h"
#include "text_files/field_placing.h"

namespace kel {

namespace {

constexpr std::size_t kLine = 200;  // TMPLIN
// valwid plus its blank must fit in this.
constexpr i4 kMaxEntryWidth = 40;
// Integer field width; a smaller valwid is refused.
constexpr int kIntWidth = 11;


}  // namespace

void internal_write_failed(std::string_view name, i4 status, Chars err) {
  KLTO2("\\n  ** ERROR during internal write.", "\\n     (IOSTAT value is %i.)", " ", " ", status, 0, err);
  // If writing the report fails, only the trace is added.
  if (err.is_error()) return PERET(name);
  err = "E-INTERNAL WRITE ERROR";
  PERETM(name, err);
}

bool names_shown(i4 set, i4 noname, i4 labels, i4 nsets, CharArrayRef setcod) {
  // The set must be positive, within NSETS and SETCOD, and coded "k", with labels on and names not
  // kept off.
  return set > 0 && labels != 0 && noname == 0 && set <= nsets && static_cast<std::size_t>(set) <= setcod.count() &&
         text_eq(setcod.get(static_cast<std::size_t>(set)), "k");
}

void WR2D1R(std::string_view dtype, i4 unit, i4 ndec, i4 valwid, std::string_view rowlab, i4 mxentr,
            std::span<const float> rentry, std::span<const std::int64_t> ientry, i4 nentry, Chars err) {
  constexpr std::string_view kName = "WR2D1R";
  if (static_cast<std::int64_t>(valwid) + 1 > kMaxEntryWidth) return internal_failure(kName, "E-VALWID problem", err);
  const bool real = text_eq(dtype, "r");
  if (!real && !text_eq(dtype, "i")) return internal_failure(kName, "E-Unexpected DTYPE", err);
  float upper = 0.0f, lower = 0.0f;
  if (real) {
    // The digits of the edit format: a negative width or count of decimals is refused there.
    Text<12> digits;
    i4 n = 0;
    KLPITC(valwid, digits, n, err);
    if (!err.is_error()) KLPITC(ndec, digits, n, err);
    if (err.is_error()) return PERET(kName);
    // valwid 10 and ndec 2 give upper 10**7-1 = 9999999 and lower -999999.9. Fixed editing applies
    // only strictly between them.
    upper = static_cast<float>(std::pow(10.0, valwid - ndec - 1)) - 1.0f;
    lower = -(upper * 0.1f);
  } else if (valwid < kIntWidth) {
    return internal_write_failed(kName, rt::kInternalRecordTooLong, err);
  }
  std::array<char, kLine> line;
  line.fill(' ');
  const std::size_t lab = std::min(rowlab.size(), kLine);
  std::copy_n(rowlab.begin(), lab, line.begin());
  std::size_t pos = rowlab.size();
  const auto w = static_cast<std::size_t>(std::max(valwid, 0));
  // Never more entries than NENTRY, the declared size or the array holds.
  const i4 count = std::min({nentry, mxentr, static_cast<i4>(real ? rentry.size() : ientry.size())});
  for (i4 i = 0; i < count; ++i) {
    // Each field and its blank must end within the line.
    if (pos + w + 1 > kLine) return internal_failure(kName, "E-TMPLIN too short", err);
    char* field = line.data() + pos;
    if (real) {
      const float v = rentry[static_cast<std::size_t>(i)];
      if (lower < v && v < upper)
        rt::edit_fixed(field, valwid, ndec, 0, v);
      else if (ndec == 0)
        rt::edit_exp(field, valwid, valwid - 7, 0, 0, v);  // Gw.0 has no digit to show
      else
        rt::edit_general(field, valwid, ndec, 0, 0, v);
      // With ndec 2, "0.00" becomes "0.0*". With no decimals the blank after the value becomes
      // "*".
      if (v == 0.0f) {
        const std::size_t last = len_trim(std::string_view(field, w));  // 0 for a blank field
        if (ndec > 0) {
          if (last == 0 || field[last - 1] != '0') return internal_failure(kName, "E-Expect 0", err);
          field[last - 1] = '*';
        } else {
          if (field[last] != ' ') return internal_failure(kName, "E-Expect blank", err);
          field[last] = '*';
        }
      }
    } else {
      const std::int64_t v = ientry[static_cast<std::size_t>(i)];
      // An 8-byte total outside the 4-byte range is shown as asterisks.
      if (v < std::numeric_limits<i4>::min() || v > std::numeric_limits<i4>::max())
        std::fill_n(field, kIntWidth, '*');
      else
        rt::edit_int(field, kIntWidth, -1, static_cast<i4>(v));
    }
    pos += w + 1;
  }
  KLTOG("u", unit, "%t", "\\x", "\\x", std::string_view(line.data(), kLine), " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (err.is_error()) PERET(kName);
}

void WR2DRS(Chars rowlab, i4 rowint, i4 rowset, i4 nonamr, i4 labels, i4 nsets, CharArrayRef setcod,
            std::span<const i4> setpos, i4 nnames, CharArrayRef elnams, Chars err) {
  constexpr std::string_view kName = "WR2DRS";
  if (rowint < 1) return internal_failure(kName, "E-ROWINT problem", err);
  // The label is blanked first, so unused columns stay blank.
  rowlab.fill();
  if (!names_shown(rowset, nonamr, labels, nsets, setcod)) {
    if (rowlab.size() < 10) return internal_write_failed(kName, rt::kInternalRecordTooLong, err);
    // Number right-justified in 5 columns from offset 5.
    rt::edit_int(rowlab.data() + 5, 5, -1, rowint);
    return;
  }
  const std::size_t at = static_cast<std::size_t>(rowset - 1);
  const i4 name = at < setpos.size() ? setpos[at] + rowint - 1 : 0;
  if (name < 1 || name > nnames || static_cast<std::size_t>(name) > elnams.count())
    return internal_failure(kName, "E-ROWINT problem", err);
  i4 count = 3;
  // Up to 999 the number takes 3 columns and count stays 3. Above that count becomes its digit
  // count.
  if (rowint <= 999) {
    if (rowlab.size() < 4) return internal_write_failed(kName, rt::kInternalRecordTooLong, err);
    rt::edit_int(rowlab.data() + 1, 3, -1, rowint);
  } else {
    KLPITC(rowint, rowlab.sub(2, rowlab.size()), count, err);
    if (err.is_error()) return PERET(kName);
  }
  // The name starts count+3 into the label, after the number.
  const auto first = static_cast<std::size_t>(count + 3);
  KLPTCS("l", elnams.get(static_cast<std::size_t>(name)), rowlab.sub(first, rowlab.size()), err);
  if (err.is_error()) PERET(kName);
}

}  // namespace kel
