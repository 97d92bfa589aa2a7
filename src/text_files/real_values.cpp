/*
 * Reads real values from text into a float vector. KLCTMR parses one word: a real, or a repeat
 * count, "*" and a real. KLINRA checks that the requested run of values fits in the vector. It
 * then does one of two things: a single free-form read, or a loop over lines that next_word splits
 * into words, each parsed by KLCTMR and stored with its repeat count. Faulty words are shown with
 * a "?" marker, and at the terminal in recovery mode the whole run is asked for again. R7RVTX cuts
 * an array into matrices and reads each column or row through KLINRA or free_form, prompting at
 * the terminal. The line, message and marker buffers are static and shared by every call.
 */
#include "text_files/real_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/memory.h"
#include "platform/list_input.h"
#include "platform/status.h"
#include "services/answers.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/install_params.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "text_files/fault_marker.h"
#include "text_files/how_much_data.h"
#include "text_files/part_extents.h"

namespace kel {

namespace {

// Filled into both free-form read messages as the thing being read.
constexpr std::string_view kFromFile = "data from a text file.";
// The line of values as KLINRA holds it.
constexpr std::size_t kLineRoom = 510;

// Saturates instead of wrapping, so an oversized value still fails the bound check it feeds; a
// span of 3000000000 entries becomes the largest i4.
i4 clamped(std::int64_t v) {
  return static_cast<i4>(std::clamp<std::int64_t>(v, std::numeric_limits<i4>::min(), std::numeric_limits<i4>::max()));
}

// Sets err to text, reports it through KLPGER, then traces it under name.
void internal_error(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

// One free-form read of n values at a stride into v from index at; done
// false after the message of a read that met the end of the file or failed.
// Infinities and NaNs are no numbers here.
bool free_form(i4 unit, std::span<float> v, std::size_t at, std::size_t n, std::size_t stride, std::string_view name,
               bool& done, Chars err) {
  // Cleared first, so every path except a fully good read returns with done false.
  done = false;
  i4 status = rt::list_read(unit, v.subspan(at), n, stride);
  // Each value read must be finite; the first infinity or NaN turns the status into kBadNumber,
  // which then gets the general error message.
  if (status == rt::kOk)
    for (std::size_t k = 0; k < n && status == rt::kOk; ++k)
      if (!std::isfinite(v[at + k * stride])) status = rt::kBadNumber;
  if (status == rt::kOk) {
    done = true;
    return true;
  }
  // Only the end-of-file status picks the end-of-file message; every other failure gets the
  // general one.
  KLTO1(status == rt::kEndOfFile ? R"(\n  End of file reached unexpectedly while reading %s)"
                                 : R"(\n  There was an error reading %s)",
        kFromFile, 0, err);
  // err is error here only if writing the message failed, so only then is the trace added.
  if (err.is_error()) PERET(name);
  return false;
}

bool is_blank(char c, char tab) { return c == ' ' || c == tab; }

// The next word of line from index i (0-based): blanks and tabs separate
// words, and every "," is a word of its own. False at the end of the line.
bool next_word(std::string_view line, std::size_t& i, char tab, std::size_t& start, std::size_t& end) {
  while (i < line.size() && is_blank(line[i], tab)) ++i;
  // Blanks and tabs are skipped first, so trailing blanks end the line without a word.
  if (i >= line.size()) return false;
  start = i;
  // "2*1.5,3" gives the words "2*1.5", "," and "3": a comma ends a word and is a word itself.
  if (line[i] == ',') {
    end = ++i;
    return true;
  }
  while (i < line.size() && !is_blank(line[i], tab) && line[i] != ',') ++i;
  end = i;
  return true;
}

}  // namespace

// count starts at 1 for a plain real. POS is 1-based: "*2" gives 1, "3*" gives 2 (the word's
// length), and "3*x" gives 3, the position of the value part.
void KLCTMR(std::string_view word, bool& ok, i4& count, float& value, Chars message, i4& pos, Chars err) {
  ok = false;
  const std::size_t star = word.find('*');
  std::string_view text = word;
  count = 1;
  if (star != std::string_view::npos) {
    if (star == 0) {
      message = "Expecting a (positive) integer.";
      pos = 1;
      return;
    }
    if (star + 1 == word.size()) {
      message = "Expecting a real number.";
      pos = static_cast<i4>(word.size());
      return;
    }
    bool isnum = false;
    KLCTIP(word.substr(0, star), isnum, count, err);
    if (!isnum) {
      message = "Expecting a (positive) integer.";
      pos = 1;
      return;
    }
    text = word.substr(star + 1);
  }
  bool isnum = false;
  KLCHTR(text, isnum, value, err);
  if (!isnum) {
    message = "Expecting a real number.";
    // The offset of the value text in the word, plus 1; without a star this is 1.
    pos = static_cast<i4>(word.size() - text.size()) + 1;
    return;
  }
  ok = true;
}

void KLINRA(i4 unit, std::string_view style, i4 nv, std::span<float> v, i4 first, i4 count, i4 stride, bool& done,
            Chars err) {
  constexpr std::string_view kName = "KLINRA";
  done = false;
  const bool kl = text_eq(style, "kl");
  if (!kl && !text_eq(style, "ft")) return internal_error(kName, "E-Unexpected STYLE", err);
  // The terminal can only be read line by line.
  if (unit == 0 && !kl) return internal_error(kName, "E-Bad terminal STYLE", err);
  // The run must lie within the vector, its last value included.
  const i4 held = std::min<i4>(nv, clamped(static_cast<std::int64_t>(v.size())));
  // Index of the last value, with count and stride raised to at least 1 so it can be computed
  // before they are checked; first 4, count 3 and stride 5 give 14, which must not exceed held.
  const std::int64_t last = std::int64_t{first} + std::int64_t{std::max(count, 1) - 1} * std::max(stride, 1);
  // Each check requires its first value not to exceed its second, and each runs only while no
  // earlier one has failed.
  TSTLEI(1, first, "E 1 110", err);
  if (!err.is_error()) TSTLEI(0, count, "E 1 120", err);
  if (!err.is_error() && stride < 1) internal_error(kName, "E-Unexpected STRIDE", err);
  // A count of 0 reads nothing, so the end bound is not checked.
  if (!err.is_error() && count > 0) TSTLEI(clamped(last), held, "E 1 130", err);
  if (err.is_error()) return PERETM(kName, err);
  bool recovery = true;
  KLREC(recovery, err);
  if (err.is_error()) return PERET(kName);
  // first is 1-based and the span is 0-based.
  const auto at = static_cast<std::size_t>(first - 1);
  const auto step = static_cast<std::size_t>(stride);
  if (!kl) {
    free_form(unit, v, at, static_cast<std::size_t>(count), step, kName, done, err);
    return;
  }
  // 9 is the ASCII tab; KLBNF1 may replace it.
  i4 itab = 9;
  KLBNF1("tab", itab, err);
  if (err.is_error()) return PERET(kName);
  const char tab = static_cast<char>(itab);

  // Static and shared with the show lambda; it holds the last line read.
  static Text<kLineRoom> line;
  static Text<80> message;
  static Text<kMarkerRoom> marker;
  // Shows a fault of the line: the line and a "?" under column col, or for a
  // long line of a file only the word (from..to) with the "?" under its end.
  auto show = [&](std::size_t from, std::size_t to, std::size_t col, std::string_view text) {
    i4 len = 0;
    QBSLL(line.view(), len, err);
    // The whole line with a marker under column col, for the terminal or for a line under 80
    // characters with col at most 78; otherwise only the word from..to (1-based, inclusive) with
    // the marker under its last character.
    if (unit == 0 || (len < 80 && col <= 78)) {
      const std::string_view shown = line.view().substr(0, static_cast<std::size_t>(len));
      KLTO1(R"(\n%t)", shown, 0, err);
      if (!err.is_error()) KLTO1("%t", marker_line(shown, static_cast<i4>(col), tab, marker), 0, err);
    } else {
      const std::string_view word = line.view().substr(from - 1, to - from + 1);
      KLTO1("%t", word, 0, err);
      if (!err.is_error()) KLTO1("%t", marker_line(word, static_cast<i4>(word.size()), tab, marker), 0, err);
    }
    if (!err.is_error()) KLTO1("%t", text, 0, err);
    return !err.is_error();
  };
  // The end of a faulty run: an error outside recovery mode, done false on
  // a file, asked for again at the terminal (true).
  auto again = [&]() {
    if (!recovery) {
      err = "E-Unexpected input in non-recovery mode";
      PERETM(kName, err);
      return false;
    }
    // On a file the run is given up with done false and no error.
    if (unit != 0) return false;
    if (count == 1)
      KLTO(R"(\n Please input the number again.)", err);
    else
      KLTO1(R"(\n Please input the %i numbers again.)", " ", count, err);
    if (err.is_error()) {
      PERET(kName);
      return false;
    }
    return true;
  };

  // Each attempt counts from zero and overwrites values stored by an attempt that failed.
  for (;;) {  // one attempt at the whole run
    std::int64_t got = 0;
    bool retry = false;
    // The last word read, shown when too many values turn up.
    std::size_t last_from = 1, last_to = 1;
    while (!retry) {
      // This is tested only between lines, so the values must end with a line: with count 3, both
      // "1 2 3 4" and "5*1" give too many.
      if (got == count) {
        done = true;
        return;
      }
      if (got > count) {
        const std::string text = "Expecting " + std::to_string(count) + " real numbers but found (at least) " +
                                 std::to_string(got) + ".";
        if (!show(last_from, last_to, last_to, text)) return PERET(kName);
        if (!again()) return;
        retry = true;
        break;
      }
      i4 gotline = 0;
      KLINC2(unit, line, gotline, err);
      if (err.is_error()) return PERET(kName);
      // No line was read, so the function returns with done still false.
      if (gotline == 0) return;
      // The line is too long to hold, so its start and its end are shown and the run is asked for
      // again.
      if (answer_length() > kTextLineMax) {
        if (unit != 0) KLTO(R"(\n (Reading real data from a text file.))", err);
        if (!err.is_error())
          KLTO1(R"( \%\% Line is too long. Line length should not exceed %i.)", " ", kTextLineMax, err);
        if (!err.is_error())
          KLTO1(R"( Positions 1 to 70 in this line are \n '%s')", line.view().substr(0, 70), 0, err);
        if (!err.is_error())
          KLTOG("t", 0, R"( Positions %i to %i in this line are \n '%s')", R"(\x)", R"(\x)",
                line.view().substr(459, 51), " ", " ", 460, 510, 0.0f, 0.0f, err);
        if (err.is_error()) return PERET(kName);
        if (!again()) return;
        retry = true;
        break;
      }
      // The words end at the last non-blank character before the comment.
      const std::string_view text =
          line.view().substr(0, std::min<std::size_t>(static_cast<std::size_t>(std::max(answer_length(), 0)), kLineRoom));
      std::size_t i = 0, start = 0, end = 0;
      bool after_number = false;
      while (next_word(text, i, tab, start, end)) {
        const std::string_view word = text.substr(start, end - start);
        last_from = start + 1;
        last_to = end;
        // A comma is skipped only directly after a number; a leading or doubled comma goes to
        // KLCTMR as a word.
        if (word == "," && after_number) {
          after_number = false;
          continue;
        }
        bool ok = false;
        i4 n = 1, pos = 1;
        float value = 0.0f;
        KLCTMR(word, ok, n, value, message, pos, err);
        if (!ok) {
          // Column of the fault within the line: the word's 0-based start plus pos.
          if (!show(start + 1, end, start + static_cast<std::size_t>(pos), "Expecting one or more real numbers."))
            return PERET(kName);
          if (!again()) return;
          retry = true;
          break;
        }
        // Only as many values as still fit are stored, so writes stay inside the checked run, but
        // got counts all n so any excess is reported.
        const std::int64_t take = std::min<std::int64_t>(std::int64_t{count} - got, n);
        for (std::int64_t k = 0; k < take; ++k) v[at + static_cast<std::size_t>(got + k) * step] = value;
        got += n;
        after_number = true;
      }
    }
  }
}

void R7RVTX(i4 unit, std::string_view dftopt, const std::array<i4, 7>& s, i4 ndim, std::span<float> v, i4 nv, i4 p,
            bool& done, Chars err) {
  constexpr std::string_view kName = "R7RVTX";
  done = false;
  const bool term = unit == 0;
  // Only 1 to 7 dimensions are used.
  const i4 nd = std::clamp(ndim, 1, 7);
  std::int64_t t = 1;
  // Negative sizes count as 0; an empty array has nothing to read and is done.
  for (i4 k = 1; k <= nd; ++k) t = rt::size_product(t, std::max(s[static_cast<std::size_t>(k - 1)], 0));
  if (t == 0) {
    done = true;
    return;
  }
  const i4 held = std::min<i4>(nv, clamped(static_cast<std::int64_t>(v.size())));
  // Entries P to P + t - 1 must lie within the vector.
  if (p < 1 || std::int64_t{p} + t - 1 > held) return internal_error(kName, "E-Unexpected NV", err);
  const std::string_view order = trimmed(dftopt);
  const i4 s1 = s[0], s2 = s[1];
  // A vector on a file, whose sizes after the first must all be 1.
  if (nd == 1 && !term) {
    for (std::size_t k = 1; k < 7; ++k)
      if (s[k] != 1) return internal_error(kName, "E-Unexpected RDSZ(2..7)", err);
    if (order == "sso") {
      free_form(unit, v, static_cast<std::size_t>(p - 1), static_cast<std::size_t>(s1), 1, kName, done, err);
      return;
    }
    KLINRA(unit, "kl", nv, v, p, s1, 1, done, err);
    if (err.is_error()) PERET(kName);
    return;
  }
  const bool col = order == "col";
  if (!col && order != "row" && order != "sso")
    return internal_error(kName, "E- Bad value of data format option DFTOPT on file", err);
  // The matrices, used dimension 3 varying fastest; their numbers for the prompts.
  std::array<i4, 7> number{1, 1, 1, 1, 1, 1, 1};
  // The number of matrices, the product of dimensions 3 on; sizes 2, 3 and 4 give 24 / 6 = 4.
  const std::int64_t matrices = t / (std::int64_t{s1} * (nd >= 2 ? s2 : 1));
  // 0-based index of the current matrix's first value.
  std::int64_t base = p - 1;
  // Prompts with the extents of one row or column; dimensions 3 on come from number.
  auto ask = [&](i4 start1, i4 n1, i4 start2, i4 n2) {
    std::array<i4, 7> st = number, cnt{1, 1, 1, 1, 1, 1, 1};
    st[0] = start1;
    cnt[0] = n1;
    st[1] = start2;
    cnt[1] = n2;
    Text<180> extents;
    i4 len = 0;
    KLCPSZ(nd, st, cnt, extents, len, err);
    if (err.is_error()) return false;
    std::string text(" Please input the ");
    text.append(extents.view().substr(0, static_cast<std::size_t>(len)));
    text.append(" entries.");
    KLTO1(R"(\n%s)", text, 0, err);
    return !err.is_error();
  };
  for (std::int64_t m = 0; m < matrices; ++m) {
    // Column j is s1 consecutive values starting at base.
    if (col) {
      for (i4 j = 1; j <= (nd >= 2 ? s2 : 1); ++j) {
        if (term && !ask(1, s1, j, 1)) return PERET(kName);
        KLINRA(unit, "kl", nv, v, static_cast<i4>(base + 1), s1, 1, done, err);
        if (err.is_error()) return PERET(kName);
        if (!done) return;
        base += s1;
      }
    } else {
      for (i4 i = 1; i <= s1; ++i) {
        // Values are stored first index fastest, so row i starts at base + i and its s2 values lie
        // s1 apart; with s1 2, s2 3 and base 0, row 1 is at 1, 3 and 5.
        const i4 row = static_cast<i4>(base + i);
        if (!term && order == "sso") {
          free_form(unit, v, static_cast<std::size_t>(row - 1), static_cast<std::size_t>(s2),
                    static_cast<std::size_t>(s1), kName, done, err);
        } else {
          if (term && !ask(i, 1, 1, s2)) return PERET(kName);
          KLINRA(unit, "kl", nv, v, row, s2, s1, done, err);
          if (err.is_error()) PERET(kName);
        }
        if (err.is_error() || !done) return;
      }
      base += std::int64_t{s1} * s2;
    }
    // Steps dimensions 3 on like an odometer: dimension 3 rises first, and past its size it resets
    // to 1 and carries into the next.
    for (i4 k = 3; k <= nd; ++k) {
      if (++number[static_cast<std::size_t>(k - 1)] <= s[static_cast<std::size_t>(k - 1)]) break;
      number[static_cast<std::size_t>(k - 1)] = 1;
    }
  }
  // Reached only when every matrix was read.
  done = true;
}

}  // namespace kel
