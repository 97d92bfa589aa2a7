/*
 * Writes runs of integers taken from an array at a stride: KLOAIE as lines of five with optional
 * element labels, TXWISS in spreadsheet form with a separator after each value. Both check that
 * the run lies inside the array, build a format, write through the runtime and stop at the first
 * fault. A value of -1,000,000,000 or less does not fit I10, so a line holding one gets a format
 * built value by value. KLOAIE sends its lines through put_line.
 */
#include "text_files/integer_lines.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/format.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "text_files/field_placing.h"
#include "text_files/labelled_lines.h"

namespace kel {

namespace {

// The number of values per line in KLOAIE; the label columns are laid out 12 per value to match.
constexpr i4 kPerLine = 5;

void internal_error(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

// An integer of -1,000,000,000 or less needs 11 columns, one more than the
// plain layout and the spreadsheet form give a value.
bool wide(i4 v) { return v <= -1'000'000'000; }

// The format of a line of values with a wide one among them: head, then for
// each value `before`, I10 (I11 for a wide value) and `after`, so that the
// values behind a wide one move one column right.
std::string_view widened(std::string_view head, std::string_view before, std::string_view after,
                         std::span<const i4> values) {
  // The format is kept in a static string so the returned view stays valid. The next call
  // overwrites it, so it must be used before widened is called again.
  static std::string format;
  format.assign("(").append(head);
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) format += ',';
    format.append(before).append(wide(values[k]) ? "I11" : "I10").append(after);
  }
  format += ')';
  return format;
}

// Whether the run first, first + stride, ... of count values lies in 1..held.
bool run_fits(i4 first, i4 count, i4 stride, std::int64_t held) {
  // A run with no values always fits. Otherwise its last position is worked in 64 bits: first 2,
  // count 3 and stride 4 end at 10, so held must be at least 10.
  return count <= 0 || (first >= 1 && stride >= 1 && first + std::int64_t{count - 1} * stride <= held);
}

}  // namespace

void KLOAIE(std::string_view dest, i4 unit, i4 nent, std::span<const i4> a, i4 first, i4 count, i4 stride,
            bool labels, bool setsgv, bool firstl, std::string_view linedg, std::string_view alngdg, i4 linest,
            i4 lineel, i4 alngst, i4 nsets, CharArrayRef setcod, std::span<const i4> setpos, i4 nnames,
            CharArrayRef elnams, Chars err) {
  constexpr std::string_view kName = "KLOAIE";
  const ElementNames names{nsets, setcod, setpos, nnames, elnams};
  // With labels on, negative set numbers are refused before anything is written.
  if (labels && (linest < 0 || alngst < 0)) return internal_error(kName, "E-Bad SETNO", err);
  if (count <= 0) return;
  // The run is checked against the smaller of NENT and the span's size.
  if (!run_fits(first, count, stride, std::min<std::int64_t>(nent, static_cast<std::int64_t>(a.size()))))
    return internal_error(kName, "E-Unexpected FIRST", err);
  const bool line_known = names.known(setsgv, linest);
  const bool along_known = names.known(setsgv, alngst);
  const i4 line_offset = line_known ? names.offset(linest) : 0;
  // ALONG is the name offset of the set along the line. It advances by five per line when labels
  // are on, so label k of a line is element along+k.
  i4 along = along_known ? names.offset(alngst) : 0;
  const char d = dest.empty() ? ' ' : dest[0];
  const char along_digit = alngdg.empty() ? ' ' : alngdg[0];
  const char line_digit = linedg.empty() ? ' ' : linedg[0];

  // Static 80-character buffers are rebuilt for each line; the label line starts with "!", or with
  // "!%?=" and the digit in place of one marker.
  static Text<80> value_line, label_line;
  std::int64_t at = first;
  // The line count rounds up, so 12 values give 3 lines of 5, 5 and 2.
  const i4 lines = (count - 1) / kPerLine + 1;
  for (i4 t = 1; t <= lines; ++t) {
    const i4 n = t < lines ? kPerLine : count - (lines - 1) * kPerLine;
    // Label lines appear only for a labelled set along the line. For a run of five or fewer they
    // appear only when FIRSTL is set.
    const bool label = labels && alngst >= 1 && (firstl || count > kPerLine);
    if (label) {
      label_line = along_digit == ' ' ? "!" : std::string_view("!%?=");
      if (along_digit != ' ') label_line[2] = along_digit;
      for (i4 k = 1; k <= n; ++k) {
        // Label k fills columns 12k-7 to 12k+3 and is right-justified to sit over its value. An
        // element with no known name is written as "#" followed by its number.
        const auto col = static_cast<std::size_t>(12 * k - 7);
        const Chars cell = label_line.sub(col, col + 10);
        if (along_known) {
          std::string_view name;
          if (!names.name(along + k, name, kName, err)) return;
          KLPTCS("r", name, cell, err);
        } else {
          Text<12> number("#");
          i4 len = 0;
          KLPITC(along + k, number.sub(2, 12), len, err);
          if (!err.is_error()) KLPTCS("r", number.view(), cell, err);
        }
        if (err.is_error()) return PERET(kName);
      }
    }
    std::array<i4, kPerLine> line{};
    std::array<rt::FmtItem, kPerLine> items{0, 0, 0, 0, 0};
    bool any_wide = false;
    for (i4 k = 0; k < n; ++k) {
      const auto j = static_cast<std::size_t>(k);
      line[j] = a[static_cast<std::size_t>(at - 1 + std::int64_t{k} * stride)];
      items[j] = line[j];
      any_wide = any_wide || wide(line[j]);
    }
    const auto used = static_cast<std::size_t>(n);
    // Labelled lines give every value I11 behind three blanks, so they never need widening.
    // Unlabelled lines use I10 unless a wide value is among them.
    const std::string_view format = labels     ? "(3X,5(1X,I11))"
                                    : any_wide ? widened("", "1X,", "", std::span<const i4>(line.data(), used))
                                               : "(5(1X,I10))";
    const i4 status = rt::write_internal(value_line, format, std::span<const rt::FmtItem>(items.data(), used));
    // A failed internal write is told with its IOSTAT and traced; the generic error text is used
    // only when the message itself set none.
    if (status != 0) {
      KLTO2(R"(\n  ** ERROR during internal write.)", R"(\n     (IOSTAT value is %i.))", " ", " ", status, 0, err);
      if (!err.is_error()) err = "E-INTERNAL WRITE ERROR";
      PERETM(kName, err);
      return;
    }
    // Only the first value line of the run carries the run's own label, starting at column 12n+5
    // just after the values.
    if (t == 1 && labels && linest >= 1) {
      const auto c = static_cast<std::size_t>(12 * n);
      value_line.sub(c + 5, c + 9) = " !%?=";
      value_line[c + 7] = line_digit;
      const Chars field = value_line.sub(c + 10, 79);
      if (line_known) {
        std::string_view name;
        if (!names.name(line_offset + lineel, name, kName, err)) return;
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
    // AT moves on five values, at the stride.
    at += std::int64_t{kPerLine} * stride;
    if (labels) along += kPerLine;
  }
}

void TXWISS(i4 unit, i4 nent, std::span<const i4> a, i4 first, i4 count, i4 stride, i4 linlen, std::string_view sep,
            bool& done, Chars err) {
  constexpr std::string_view kName = "TXWISS";
  if (!run_fits(first, count, stride, std::min<std::int64_t>(nent, static_cast<std::int64_t>(a.size()))))
    return internal_error(kName, "E-Unexpected FIRST", err);
  // Allowing 12 columns a value after the leading blank, LINLEN 80 fits (80-1)/12 = 6 values a
  // line, and a too-short line still gets 1.
  const i4 l = linlen > 0 ? linlen : 80;
  const i4 per = std::max(1, (l - 1) / 12);
  const std::string format = "(1X," + std::to_string(per) + "(I10,A))";
  // The static buffers are reused across calls. ITEMS pairs each value with the separator to match
  // the format's (I10,A) pairs.
  static std::vector<rt::FmtItem> items;
  static std::vector<i4> line;
  items.clear();
  items.reserve(2 * static_cast<std::size_t>(per));
  line.reserve(static_cast<std::size_t>(per));
  // Only the first character of SEP is written.
  const std::string_view s = sep.substr(0, 1);
  for (i4 v = 1; v <= count;) {
    items.clear();
    line.clear();
    bool any_wide = false;
    for (i4 k = 0; k < per && v <= count; ++k, ++v) {
      line.push_back(a[static_cast<std::size_t>(first - 1 + std::int64_t{v - 1} * stride)]);
      any_wide = any_wide || wide(line.back());
      items.emplace_back(line.back());
      items.emplace_back(s);
    }
    // A failed write stops at once with DONE false and is told on the terminal; an error text is
    // set only if that message itself fails.
    if (rt::write_formatted(unit, any_wide ? widened("1X,", "", ",A", line) : std::string_view(format), items) != 0) {
      done = false;
      KLTO1(R"(\n Error writing integer data to text file in %s)", "spreadsheet form.", 0, err);
      if (err.is_error()) PERET(kName);
      return;
    }
  }
  done = true;
}

}  // namespace kel
