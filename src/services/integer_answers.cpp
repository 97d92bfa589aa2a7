/*
 * Reads integer answers and one-character choices, and asks for them again in recovery mode.
 * KLINI2 is the core: in "kl" style it reads lines with KLINC2 and parses them with take_items
 * into 1-based strided slots, carrying the count across lines until n values are in. A bad line is
 * shown with a "?" marker under the fault; then may_ask_again asks KLREC whether the answer may be
 * given again or the run must end. In "ft" style the whole read is one list-directed read. KLINIA,
 * KLINNT, KLINIM and KLBET are layered on KLINI2, and KLDFNM is built on ANSCK.
 */
#include "services/integer_answers.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/list_input.h"
#include "platform/status.h"
#include "services/answers.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/line_words.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

using i8 = std::int64_t;

// Lines of integer answers are taken 510 characters wide; only 500 may be used.
constexpr std::size_t kIntLineWidth = 510;

// The bounds are computed in 64 bits and clamped before TSTLEI, so a value beyond the i4 range
// still fails its check instead of wrapping into range.
i4 clamp4(i8 v) { return static_cast<i4>(std::clamp<i8>(v, INT32_MIN, INT32_MAX)); }

// What is wrong with a line of integers, and where.
struct BadItem {
  std::string message;
  // Columns in these three fields are 1-based positions in the line.
  i4 pos = 0;        // column of the "?" marker
  i4 item_from = 0;  // the offending word
  i4 item_to = 0;
};

// True when err already holds an error, after this routine's name has been added to the trace.
bool passed_up(std::string_view name, Chars err) {
  if (!err.is_error()) return false;
  PERET(name);
  return true;
}

constexpr std::string_view kNonRecovery = "E-Unexpected input in non-recovery mode";

// After a bad answer: true when recovery mode lets the user answer again;
// otherwise the run ends with fail_text.
bool may_ask_again(std::string_view name, std::string_view fail_text, Chars err) {
  bool recovery = true;
  KLREC(recovery, err);
  if (passed_up(name, err)) return false;
  if (recovery) return true;
  err = fail_text;
  PERETM(name, err);
  return false;
}

// Takes the items of one line, storing values from element count on;
// count grows by every item's repeat even past n. False with bad filled in
// at the first bad item.
bool take_items(std::string_view line, std::span<i4> iarr, i4 first, i4 n, i4 stride, i8& count, BadItem& bad,
                i4& last_end, Chars err) {
  // pos is the 1-based column where the search for the next word starts.
  i4 pos = 1;
  bool after_item = false;
  for (;;) {
    i4 found = 0;
    i4 s = 0;
    i4 e = 0;
    // Commas come back as words of their own; found 0 means the line is used up, which is a good
    // line.
    KLGNW2(line, pos, true, ",", found, s, e, err);
    if (err.is_error()) return false;
    if (found == 0) return true;
    pos = e + 1;
    last_end = e;
    const std::string_view word = line.substr(static_cast<std::size_t>(s) - 1, static_cast<std::size_t>(e - s + 1));
    // A comma only separates when it follows an item; a comma at the start of a line, or right
    // after another comma, is parsed as a value below and so fails.
    if (word == "," && after_item) {
      after_item = false;
      continue;
    }
    bad.item_from = s;
    bad.item_to = e;
    const std::size_t star = word.find('*');
    i4 repeat = 1;
    std::string_view value = word;
    i4 value_pos = s;
    if (star != std::string_view::npos) {
      // The word "*5" has no repeat count, and "3*" below has no value.
      if (star == 0) {
        bad.message = "Expecting a (positive) integer.";
        bad.pos = s;
        return false;
      }
      if (star == word.size() - 1) {
        bad.message = "Expecting an integer.";
        bad.pos = e;
        return false;
      }
      bool isnum = false;
      KLCTIP(word.substr(0, star), isnum, repeat, err);
      if (err.is_error()) return false;
      if (!isnum) {
        bad.message = "Expecting a (positive) integer.";
        bad.pos = s;
        return false;
      }
      value = word.substr(star + 1);
      // The value's column, for the marker: the word "3*7" at column 10 has its value at column
      // 12.
      value_pos = s + static_cast<i4>(star) + 1;
    }
    bool isnum = false;
    i4 v = 0;
    KLCTAI(value, isnum, v, err);
    if (err.is_error()) return false;
    if (!isnum) {
      bad.message = "Expecting an integer.";
      bad.pos = value_pos;
      return false;
    }
    // Only the slots still free are filled, but count still grows by the full repeat, so the
    // caller sees an overflow: with n 4 and count 2, the item "5*9" fills 2 slots and count
    // becomes 7.
    const i8 copies = std::min<i8>(repeat, static_cast<i8>(n) - count);
    // The 1-based element first + (count + j) * stride, less one for the span: first 3 and stride
    // 2 fill iarr[2], then iarr[4].
    for (i8 j = 0; j < copies; ++j) iarr[static_cast<std::size_t>(first + (count + j) * stride - 1)] = v;
    count += repeat;
    after_item = true;
  }
}

// Shows a bad item under its line (or alone, for a long text-file line) and the message.
bool show_bad_item(bool terminal, std::string_view line, const BadItem& bad, Chars err) {
  const std::size_t len = len_trim(line);
  // A line that fits in 79 columns, or any terminal line, is echoed whole with the marker under
  // it; a long text-file line shows only the offending item.
  if (terminal || (len <= 79 && bad.pos <= 78)) {
    std::string marker(static_cast<std::size_t>(bad.pos), ' ');
    // Tabs are copied into the marker, so the "?" lines up under text shown with tabs expanded;
    // the last column is kept for the "?".
    for (std::size_t i = 0; i + 1 < marker.size() && i < line.size(); ++i)
      if (line[i] == '\t') marker[i] = '\t';
    marker.back() = '?';
    // An all-blank line is still echoed as one character.
    KLTO1(R"(\n%t)", line.substr(0, std::max<std::size_t>(len, 1)), 0, err);
    if (err.is_error()) return false;
    KLTO1("%t", marker, 0, err);
  } else {
    const std::string_view item = line.substr(static_cast<std::size_t>(bad.item_from) - 1,
                                              static_cast<std::size_t>(bad.item_to - bad.item_from + 1));
    std::string marker(item.size(), ' ');
    marker.back() = '?';
    KLTO1("%t", item, 0, err);
    if (err.is_error()) return false;
    KLTO1("%t", marker, 0, err);
  }
  if (err.is_error()) return false;
  KLTO1("%t", bad.message, 0, err);
  return !err.is_error();
}

// Reports a line with more than the usable 500 characters.
bool show_too_long(bool terminal, std::string_view line, Chars err) {
  if (!terminal) {
    KLTO(R"(\n (Reading integer data from a text file.))", err);
    if (err.is_error()) return false;
  }
  KLTO1(R"( \%\% Line is too long. Line length should not exceed %i.)", " ", kAnswerMax, err);
  if (err.is_error()) return false;
  KLTO1(R"( Positions 1 to 70 in this line are \n '%s')", line.substr(0, 70), 0, err);
  if (err.is_error()) return false;
  // substr(459, 51) covers columns 460 to 510, the end of the 510-wide buffer.
  KLTO2(R"( Positions %i to %i in this line are \n '%s')", R"(\x)", line.substr(459, 51), " ", 460, 510, err);
  return !err.is_error();
}

// The free-form reading of n integers from a text file.
void read_free_form(i4 unit, std::span<i4> iarr, i4 first, i4 n, i4 stride, i4& got, Chars err) {
  std::vector<i4> values(static_cast<std::size_t>(n));
  const i4 status = rt::list_read(unit, values);
  // On a failed read, got is 0 and err stays clear unless writing the message fails; no element of
  // iarr is touched.
  if (status != rt::kOk) {
    KLTO1(status == rt::kEndOfFile ? R"(\n  End of file reached unexpectedly while reading %s)"
                                   : R"(\n  There was an error reading %s)",
          "data from a text file.", 0, err);
    if (err.is_error()) PERET("KLINI2");
    got = 0;
    return;
  }
  for (i4 j = 0; j < n; ++j) iarr[static_cast<std::size_t>(first + static_cast<i8>(j) * stride - 1)] = values[j];
  got = 1;
}

}  // namespace

void KLINI2(i4 unit, std::string_view style, i4 ndim, std::span<i4> iarr, i4 first, i4 n, i4 stride, i4& got,
            Chars err) {
  const bool kl = text_eq(style, "kl");
  if (!kl && !text_eq(style, "ft")) {
    err = "E-Unexpected STYLE";
    KLPGER(0, err);
    PERETM("KLINI2", err);
    return;
  }
  // Unit 0 is the terminal or the Stored-input file, and only "kl" syntax is read from it.
  const bool terminal = unit == 0;
  if (terminal && !kl) {
    err = "E-Bad terminal STYLE";
    KLPGER(0, err);
    PERETM("KLINI2", err);
    return;
  }
  // Every element written, first + j*stride for j < n, must lie in 1..ndim,
  // and ndim within the array the caller passed.
  const i8 last = n > 0 ? first + static_cast<i8>(n - 1) * stride : static_cast<i8>(first) - 1;
  const i8 low = n > 0 ? std::min<i8>(first, last) : first;
  const i8 high = n > 0 ? std::max<i8>(first, last) : last;
  TSTLEI(1, clamp4(low), "E 1 110", err);
  if (!err.is_error()) TSTLEI(0, n, "E 1 120", err);
  if (!err.is_error()) TSTLEI(clamp4(high), ndim, "E 1 130", err);
  if (!err.is_error()) TSTLEI(ndim, clamp4(static_cast<i8>(iarr.size())), "E 1 140", err);
  if (err.is_error()) {
    PERETM("KLINI2", err);
    return;
  }
  if (!kl) {
    read_free_form(unit, iarr, first, n, stride, got, err);
    return;
  }

  Text<kIntLineWidth> line;
  // count starts again at 0 on each attempt, so slots filled from an earlier bad answer are
  // written over.
  for (;;) {  // all n integers, afresh after a bad answer
    i8 count = 0;
    BadItem bad;
    bool too_long = false;
    for (;;) {  // lines until the count is reached
      // Tested before any line is read, so n 0 reads nothing and returns got 1.
      if (count == n) {
        got = 1;
        return;
      }
      i4 last_end = 0;
      i4 got_line = 0;
      KLINC2(unit, line, got_line, err);
      if (passed_up("KLINI2", err)) return;
      // No line to read gives got 0, not an error.
      if (got_line == 0) {
        got = 0;
        return;
      }
      // answer_length measures the whole answer, which can run past the 510-character buffer; over
      // kAnswerMax the line is rejected, not parsed.
      if (answer_length() > kAnswerMax) {
        too_long = true;
        break;
      }
      const bool ok = take_items(line.view(), iarr, first, n, stride, count, bad, last_end, err);
      if (passed_up("KLINI2", err)) return;
      if (!ok) break;
      // Too many values show up only after the whole line is parsed: with n 2, the line "1 2 3"
      // gives "Expecting 2 integers but found (at least) 3." with the marker at the end of the
      // last item.
      if (count > n) {
        bad.message =
            "Expecting " + std::to_string(n) + " integers but found (at least) " + std::to_string(count) + ".";
        bad.pos = last_end;
        bad.item_to = last_end;
        break;
      }
    }
    const bool shown =
        too_long ? show_too_long(terminal, line.view(), err) : show_bad_item(terminal, line.view(), bad, err);
    if (!shown) {
      PERET("KLINI2");
      return;
    }
    // Outside recovery mode, may_ask_again has set err and the run ends.
    if (!may_ask_again("KLINI2", kNonRecovery, err)) return;
    // A text file is not read again: got 0 hands the decision to the caller.
    if (!terminal) {
      got = 0;
      return;
    }
    if (n == 1)
      KLTO(R"(\n Please input the integer again.)", err);
    else
      KLTO1(R"(\n Please input the %i integers again.)", " ", n, err);
    if (passed_up("KLINI2", err)) return;
  }
}

void KLINIA(i4 ndim, std::span<i4> iarr, i4 first, i4 n, i4 stride, Chars err) {
  i4 got = 0;
  KLINI2(0, "kl", ndim, iarr, first, n, stride, got, err);
  if (passed_up("KLINIA", err)) return;
  // The only way KLINI2 returns got 0 without an error for the terminal is finding no line, which
  // is internal here.
  if (got == 0) {
    err = "E-DONEOK problem";
    KLPGER(0, err);
    PERETM("KLINIA", err);
  }
}

void KLINNT(i4& ival, Chars err) {
  // The buffer starts from ival, but ival changes only after a successful read.
  i4 value[1] = {ival};
  KLINIA(1, value, 1, 1, 1, err);
  if (passed_up("KLINNT", err)) return;
  ival = value[0];
}

void KLINIM(i4& ival, i4 imin, Chars err) {
  for (;;) {
    // ival is changed only once a value passes the check, so an error return leaves the caller's
    // old value.
    i4 v = ival;
    KLINNT(v, err);
    if (passed_up("KLINIM", err)) return;
    if (v >= imin) {
      ival = v;
      return;
    }
    KLTO1(R"(\n Your response must be greater than or equal to %i.)", " ", imin, err);
    if (passed_up("KLINIM", err)) return;
    if (!may_ask_again("KLINIM", kNonRecovery, err)) return;
    KLTO(" Please enter your response again.", err);
    if (passed_up("KLINIM", err)) return;
  }
}

void KLBET(i4 ilow, i4 ihigh, i4& ival, Chars err) {
  // An empty range is rejected before anything is asked.
  TSTLEI(ilow, ihigh, "E 1 110", err);
  if (err.is_error()) {
    PERETM("KLBET", err);
    return;
  }
  for (;;) {
    i4 v = ival;
    KLINNT(v, err);
    if (passed_up("KLBET", err)) return;
    if (v < ilow)
      KLTO2(R"(\n Your input %i is lower than expected.)", R"(\n  It must be at least %i.)", " ", " ", v, ilow, err);
    else if (v > ihigh)
      KLTO2(R"(\n Your input %i is larger than expected.)", R"(\n  It must not be more than %i.)", " ", " ", v, ihigh,
            err);
    else {
      ival = v;
      return;
    }
    if (passed_up("KLBET", err)) return;
    if (!may_ask_again("KLBET", "E-INVALID INPUT IN NON-RECOVERY MODE", err)) return;
    KLTO2(R"(\n Please input the integer again.)", R"(\n  (It must be between %i and %i.))", " ", " ", ilow, ihigh,
          err);
    if (passed_up("KLBET", err)) return;
  }
}

void ANSCK(Chars ans, std::string_view choices, Chars err) {
  // ans must be exactly one character long, since only ans[0] is tested and replaced.
  TSTEQI(static_cast<i4>(ans.size()), 1, "E 1 130", err);
  if (err.is_error()) {
    PERETM("ANSCK", err);
    return;
  }
  for (;;) {
    KLINCS(ans, err);
    if (passed_up("ANSCK", err)) return;
    if (choices.find(ans[0]) != std::string_view::npos) return;
    Text<1> swapped;
    // The case-swapped answer is tried second: with choices " yn", the answer "Y" comes back as
    // "y".
    CHCS(ans.view(), swapped, err);
    if (passed_up("ANSCK", err)) return;
    if (choices.find(swapped[0]) != std::string_view::npos) {
      ans = swapped.view();
      return;
    }
    KLTO1(" Your choice '%t' is not one of those expected.", ans.view(), 0, err);
    if (passed_up("ANSCK", err)) return;
    // Each choice is listed right-aligned in three columns: " yn" gives "     y  n", blank first.
    // Sets of more than 20 choices are not listed.
    if (choices.size() <= 20) {
      KLTO(" Your choice must be one of the following:", err);
      if (passed_up("ANSCK", err)) return;
      std::string listed(3 * choices.size(), ' ');
      for (std::size_t i = 0; i < choices.size(); ++i) listed[3 * i + 2] = choices[i];
      KLTO1("%s", listed, 0, err);
      if (passed_up("ANSCK", err)) return;
    }
    if (!may_ask_again("ANSCK", "E-Unexpected choice in batch", err)) return;
    KLTO("Please enter your choice again.", err);
    if (passed_up("ANSCK", err)) return;
  }
}

void KLDFNM(i4& again, Chars err) {
  // Outside recovery mode the run ends here, before the question is asked.
  if (!may_ask_again("KLDFNM", kNonRecovery, err)) return;
  KLTO(R"(\n Do you wish to enter a different file name?    [Y/n])", err);
  if (passed_up("KLDFNM", err)) return;
  Text<1> ans;
  ANSCK(ans, " yn", err);
  if (passed_up("KLDFNM", err)) return;
  // A blank answer is accepted by ANSCK and means yes, as the [Y/n] default; only n or N gives 0.
  if (ans[0] == 'n') {
    KLTO("  (Not attempting again to open the file.)", err);
    if (passed_up("KLDFNM", err)) return;
    again = 0;
  } else {
    again = 1;
  }
}

}  // namespace kel
