/*
 * Writes values taken from a vector at a fixed stride as lines of five, or four when labels are
 * on, each value 16 columns wide. With labels, comment lines naming the elements along the line
 * stand above the value lines. The first value line ends with a marker and the element the whole
 * line belongs to. Names come from ElementNames when the set's names are known, else element
 * positions are written, and each line is trimmed before put_line writes it.
 */
#include "text_files/real_lines.h"

#include <array>
#include <cstdint>

#include "platform/format.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "text_files/field_placing.h"
#include "text_files/labelled_lines.h"

namespace kel {

namespace {

constexpr std::string_view kName = "KLOARE";
// Where label k of a label line begins (buffer columns, 1-based).
constexpr std::array<std::size_t, 4> kLabelColumn{6, 21, 37, 53};

void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
}

}  // namespace

void KLOARE(std::string_view dest, i4 unit, i4 nv, std::span<const float> v, i4 first, i4 count, i4 stride,
            bool labels, bool setsgv, bool firstl, std::string_view linedg, std::string_view alngdg, i4 linest,
            i4 lineel, i4 alngst, i4 nsets, CharArrayRef setcod, std::span<const i4> setpos, i4 nnames,
            CharArrayRef elnams, Chars err) {
  // Four labelled values end at column 64, leaving the rest of the 80 columns for the marker and
  // line label placed behind them.
  const i4 per = labels ? 4 : 5;
  const ElementNames names{nsets, setcod, setpos, nnames, elnams};
  if (labels && (linest < 0 || alngst < 0)) return internal_error("E-Bad SETNO", err);
  if (count <= 0) return;
  // The last value used, FIRST + (COUNT - 1) * STRIDE, must lie within both NV and the span: FIRST
  // 2, COUNT 3, STRIDE 4 reach position 10.
  const std::int64_t held = std::min<std::int64_t>(nv, static_cast<std::int64_t>(v.size()));
  if (first < 1 || stride < 1 || first + std::int64_t{count - 1} * stride > held)
    return internal_error("E-Unexpected FIRST", err);
  const bool line_known = names.known(setsgv, linest);
  const bool along_known = names.known(setsgv, alngst);
  // along is the element number just before the current line's first value; it moves by per each
  // line, so label k names element along + k.
  i4 along = along_known ? names.offset(alngst) : 0;
  const char d = dest.empty() ? ' ' : dest[0];
  const char along_digit = alngdg.empty() ? ' ' : alngdg[0];
  const char line_digit = linedg.empty() ? ' ' : linedg[0];

  static Text<80> value_line, label_line;
  std::int64_t at = first;
  // COUNT 9 at five per line gives 2 lines, the last holding 4 values.
  const i4 lines = (count - 1) / per + 1;
  for (i4 t = 1; t <= lines; ++t) {
    const i4 n = t < lines ? per : count - (lines - 1) * per;
    // Label lines stand above every value line when the values wrap over lines, else only above
    // the first line of a matrix (FIRSTL).
    const bool label = labels && alngst >= 1 && (firstl || count > per);
    if (label) {
      label_line = along_digit == ' ' ? "!" : std::string_view("!%?=");
      if (along_digit != ' ') label_line[2] = along_digit;
      for (i4 k = 1; k <= n; ++k) {
        // Each 12-column label cell starts at its kLabelColumn entry, spaced roughly one 16-column
        // value apart.
        const Chars cell = label_line.sub(kLabelColumn[static_cast<std::size_t>(k - 1)],
                                          kLabelColumn[static_cast<std::size_t>(k - 1)] + 11);
        if (along_known) {
          std::string_view name;
          if (!names.name(along + k, name, kName, err)) return;
          cell.assign(name);
        } else {
          Text<12> digits;
          i4 len = 0;
          // Without known names the label is the element's position, placed in its cell through
          // KLPTCS.
          KLPITC(along + k, digits, len, err);
          if (!err.is_error()) KLPTCS("c", digits.view().substr(0, static_cast<std::size_t>(len)), cell, err);
          if (err.is_error()) return PERET(kName);
        }
      }
    }
    std::array<rt::FmtItem, 5> items{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (i4 k = 0; k < n; ++k) items[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(at - 1 + k * stride)];
    const i4 status =
        rt::write_internal(value_line, "(1P,5(G15.8E2,1X))", std::span<const rt::FmtItem>(items.data(), n));
    if (status != 0) {
      KLTO2(R"(\n  ** ERROR during internal write.)", R"(\n     (IOSTAT value is %i.))", " ", " ", status, 0, err);
      if (!err.is_error()) err = "E-INTERNAL WRITE ERROR";
      PERETM(kName, err);
      return;
    }
    // Only the first value line carries the line's own label, placed just after its n values of 16
    // columns each.
    if (t == 1 && labels && linest >= 1) {
      const std::size_t c = 16 * static_cast<std::size_t>(n);
      value_line.sub(c, c + 4) = " !%?=";
      value_line[c + 2] = line_digit;
      const Chars field = value_line.sub(c + 5, 79);
      if (line_known) {
        std::string_view name;
        if (!names.name(names.offset(linest) + lineel, name, kName, err)) return;
        KLPTCS("l", name, field, err);
      } else {
        i4 len = 0;
        KLPITC(lineel, field, len, err);
      }
      if (err.is_error()) return PERET(kName);
    }
    if (label) {
      // A blank line comes before the first label line.
      if (t == 1 && !put_line(d, unit, " ", kName, err)) return;
      if (!put_line(d, unit, trimmed(label_line.view()), kName, err)) return;
    }
    if (!put_line(d, unit, trimmed(value_line.view()), kName, err)) return;
    // at moves past the per values of this line, stride apart.
    at += std::int64_t{per} * stride;
    if (labels) along += per;
  }
}

}  // namespace kel
