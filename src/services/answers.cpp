#include "services/answers.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/file_names.h"
#include "services/file_positioning.h"
#include "services/install_params.h"
#include "services/line_output.h"
#include "services/line_cleaning.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

// Lines are read 512 characters wide; what a caller receives is cut there.
constexpr std::size_t kReadWidth = 512;
// Texts handed to the formatter stay within its 1000-character contract.
constexpr std::size_t kShowMax = 1000;

struct InputSlot {
  char ch = ' ';  // a Control-Z met at the end of a line, with its line and position
  i4 line = 0;
  i4 pos = 0;
  i4 count = 0;  // lines read
};
std::array<InputSlot, 2> g_slots;

i4 g_answer_length = 0;

// A line is kept up to kAnswerKeep columns: twice the 512 of the read, so
// that the 512 characters an answer can give, "!!" pairs counted once, are
// all held. A longer line is judged whole as its rest is read (long_answer).
constexpr std::size_t kAnswerKeep = 2 * kReadWidth + 1;
// Pieces in which the rest of a longer line is read.
constexpr std::size_t kPart = std::size_t{1} << 16;

// The line as kept and its cleaned copy; kept between calls so that reading
// allocates only when a longer line than any before arrives. g_more: the
// line goes on past g_raw on unit g_unit.
std::string g_raw;
bool g_more = false;
bool g_long = false;  // the line is longer than g_raw: g_scan judged it whole
i4 g_unit = 0;
std::string g_clean;
std::string g_head;

std::string_view shown(std::string_view s) { return s.substr(0, std::min(s.size(), kShowMax)); }

bool fail(std::string_view text, Chars err) {
  err = text;
  PERETM("KLINC2", err);
  return false;
}

bool passed_up(Chars err) {
  if (!err.is_error()) return false;
  PERET("KLINC2");
  return true;
}

constexpr std::string_view kCtrlzNote1 = "[Having such a character before the end of the file will";
constexpr std::string_view kCtrlzNote2 = "  confuse some compilers and editors.]\\n";
constexpr std::string_view kCtrlText = "E-Control character in Stored-input file/terminal input";

// The end of an incomplete Stored-input file: the run goes on at the
// terminal, and every later answer is added to the same file.
bool switch_to_terminal(i4 sti_unit, Chars err) {
  KLSSTI("n", 0, err);
  if (passed_up(err)) return false;
  KLSSIF(true, sti_unit, err);
  if (passed_up(err)) return false;
  Text<1> mode;
  i4 log_unit = 0;
  KLLOG(mode, log_unit, err);
  if (passed_up(err)) return false;
  if (mode[0] != 'n') {
    KLSLOG(true, log_unit, "b", err);
    if (passed_up(err)) return false;
  }
  bool done = false;
  ENDSEQ(sti_unit, "formatted", done, err);
  if (passed_up(err)) return false;
  if (!done) return fail("E-ENDSEQ failed", err);
  KLIEFN(0, sti_unit, "Finished reading incomplete Stored-input file", err);
  if (passed_up(err)) return false;
  KLTO2(R"(\n  Please respond to the previous prompt )", R"(and to all that follow.\n%s)",
        "  Your answers will be added to this Stored-input file.", " ", 0, 0, err);
  if (passed_up(err)) return false;
  KLCPMT(err);
  return !passed_up(err);
}

enum class Read { Line, Again, Failed };

// The rest of a line longer than the columns kept, read in parts into
// g_scan with the kept part, until the line ends or it is sure to be refused
// (a control character, or more than 500 characters before the comment), so
// that an endless line ends too. Returns the status of the reads.
LineScan g_scan('\t');
i4 read_rest_of_line(char tab, char ctrlz) {
  g_scan = LineScan(tab);
  g_scan.add(g_raw);
  std::string& part = g_clean;  // free until the line is judged
  while (g_more) {
    const std::int64_t at = g_scan.control_pos();
    if (at > 0 ? g_scan.control_char() != ctrlz || g_scan.length() > at : g_scan.used() > kAnswerMax) break;
    if (const i4 status = rt::read_line_part(g_unit, part, kPart, true, g_more); status != rt::kOk) return status;
    g_scan.add(part);
  }
  if (!g_more) g_scan.end();
  return rt::kOk;
}

// Reads one answer line from the terminal or the Stored-input file into
// g_raw, counting it; Again after an unreadable line in recovery mode.
Read read_answer_line(bool recovery, char tab, char ctrlz, Text<1>& kind, i4& lineno, Chars err) {
  for (;;) {
    i4 sti_unit = 0;
    KLSTI(kind, sti_unit, err);
    if (passed_up(err)) return Read::Failed;
    Text<1> ch;
    i4 zl = 0;
    i4 zp = 0;
    KLSTIL("i", kind, ch, zl, zp, lineno, err);
    if (passed_up(err)) return Read::Failed;
    const char k = kind[0];
    if (k != 'n' && k != 'u' && k != 'a') {
      err = "E-Unexpected ISSTI";
      KLPGER(0, err);
      PERETM("KLINC2", err);
      return Read::Failed;
    }
    g_unit = k == 'n' ? rt::kStdIn : sti_unit;
    // The user may wait long at the terminal, or end the run there: what
    // the terminal and the log file hold so far is written out first.
    if (k == 'n') show_progress();
    i4 status = rt::read_line_part(g_unit, g_raw, kAnswerKeep, false, g_more);
    g_long = status == rt::kOk && g_more;
    if (g_long) status = read_rest_of_line(tab, ctrlz);
    if (status == rt::kEndOfFile) {
      if (k == 'n') {
        KLTO1(R"(\n  **STOP since end of file reached during\n%s)", "    a read statement from default input unit *.",
              0, err);
        if (passed_up(err)) return Read::Failed;
        fail("E--END OF FILE DURING READ", err);
        return Read::Failed;
      }
      if (k == 'u') {
        KLTO2(R"(\n  ** END OF FILE reached during a read from)", R"(\n    the Stored-input file on unit number %i.)",
              " ", " ", sti_unit, 0, err);
        if (passed_up(err)) return Read::Failed;
        fail("E--END OF FILE DURING READ", err);
        return Read::Failed;
      }
      if (!switch_to_terminal(sti_unit, err)) return Read::Failed;
      continue;  // the same prompt, now answered at the terminal
    }
    if (status != rt::kOk) {
      KLTO(R"(\n Error reading your input.)", err);
      if (passed_up(err)) return Read::Failed;
      if (!recovery) {
        fail("E-Unexpected input in non-recovery mode", err);
        return Read::Failed;
      }
      KLTO(R"(\n Please input it again.)", err);
      if (passed_up(err)) return Read::Failed;
      return Read::Again;
    }
    return Read::Line;
  }
}

// An answer with noncom characters before its comment is too long.
void report_too_long(i4 noncom, Chars err) {
  KLTOG("t", 0, R"(\n \%\% Problem reading input from terminal (or STI file).)",
        R"(\n  Maximum number of characters accepted is %i but)",
        R"(\n   input line has at least %i non-comment characters.\n)", " ", " ", " ", kAnswerMax, noncom, 0.0f, 0.0f,
        err);
  if (passed_up(err)) return;
  fail("E-Terminal input too long", err);
}

// Reports a control character bad at position pos of line lineno of the
// Stored-input file (sti) or the terminal, showing the cleaned line; fails.
bool report_control(bool sti, char bad, i4 pos, i4 lineno, std::string_view clean, char ctrlz, Chars err) {
  const std::string_view where = sti ? "Stored-input file" : "terminal data (or input file)";
  if (bad == ctrlz) {
    KLTOG("t", 0, R"(\n \%\% Found a Control-Z character in the %t)",
          R"(\n   at character position %i in line %i \n%t)", R"(\n   Please remove this character and try again.\n)",
          where, shown(clean), " ", pos, lineno, 0.0f, 0.0f, err);
    if (passed_up(err)) return false;
    KLTO2(kCtrlzNote1, kCtrlzNote2, " ", " ", 0, 0, err);
  } else {
    KLTOG("t", 0, R"(\n \%\% Found a Control Character in the %t)", R"(\n   at character position %i in line %i\n%t)",
          R"(\n   Please remove this character and try again.\n)", where, shown(clean), " ", pos, lineno, 0.0f, 0.0f,
          err);
    if (passed_up(err)) return false;
    KLTO1(R"(   [The offending character has ICHAR value %i.]\n)", " ", static_cast<unsigned char>(bad), err);
  }
  if (passed_up(err)) return false;
  return fail(kCtrlText, err);
}

// Refuses a line that is not blank after one that ended with a Control-Z.
bool pending_ctrlz_ok(std::string_view kind, bool nonblank, char ctrlz, Chars err) {
  Text<1> zch;
  i4 zline = 0, zpos = 0, count = 0;
  KLSTIL("?", kind, zch, zline, zpos, count, err);
  if (passed_up(err)) return false;
  if (zch[0] != ctrlz || !nonblank) return true;
  const std::string_view where = kind[0] != 'n' ? "Stored-input file" : "terminal data (or input file)";
  KLTOG("t", 0, R"(\n \%\% Found a Control-Z character in the %t)", R"(\n   at character position %i in line %i.)",
        R"(\n   Please remove this character and try again.\n)", where, " ", " ", zpos, zline, 0.0f, 0.0f, err);
  if (passed_up(err)) return false;
  KLTO2(kCtrlzNote1, kCtrlzNote2, " ", " ", 0, 0, err);
  if (passed_up(err)) return false;
  return fail(kCtrlText, err);
}

// Refuses control characters of an answer line of significant length len;
// a Control-Z closing the line is recorded and cleaned away. On success
// g_clean holds the line with tabs and that Control-Z as blanks.
bool check_controls(std::string_view kind, i4 lineno, std::size_t len, char tab, char ctrlz, Chars err) {
  const bool sti = kind[0] != 'n';
  if (!pending_ctrlz_ok(kind, len_trim(g_raw) > 0, ctrlz, err)) return false;
  i4 count = 0;
  g_clean.assign(len, ' ');
  i4 found = 0;
  i4 pos = 0;
  const char blankset[1] = {tab};
  KLRMCC(std::string_view(g_raw).substr(0, len), std::string_view(blankset, 1), " ",
         Chars(g_clean.data(), g_clean.size()), found, pos, err);
  if (passed_up(err)) return false;
  if (found == 0) return true;
  const char bad = g_raw[static_cast<std::size_t>(pos) - 1];
  if (bad == ctrlz && static_cast<std::size_t>(pos) == len) {
    Text<1> mark(std::string_view(&ctrlz, 1));
    i4 line = lineno;
    i4 at = pos;
    KLSTIL("s", kind, mark, line, at, count, err);
    return !passed_up(err);
  }
  return report_control(sti, bad, pos, lineno, g_clean, ctrlz, err);
}

// A line longer than the columns kept, judged whole by g_scan: its control
// characters are reported as they would be for the whole line. When it
// passes, everything it can answer lies in g_raw, whose own checks then give
// what the whole line would, with the whole line's counts for its length.
bool long_line_ok(std::string_view kind, i4 lineno, char tab, char ctrlz, Chars err) {
  if (!pending_ctrlz_ok(kind, g_scan.length() > 0, ctrlz, err)) return false;
  const std::int64_t at = g_scan.control_pos();
  const char bad = g_scan.control_char();
  if (at > 0 && (bad != ctrlz || g_more || at != g_scan.length())) {
    g_clean.assign(g_raw.size(), ' ');
    i4 found = 0, pos = 0;
    const char blankset[1] = {tab};
    KLRMCC(g_raw, std::string_view(blankset, 1), " ", Chars(g_clean.data(), g_clean.size()), found, pos, err);
    if (passed_up(err)) return false;
    return report_control(kind[0] != 'n', bad, static_cast<i4>(std::min<std::int64_t>(at, INT_MAX)), lineno,
                          trimmed(g_clean), ctrlz, err);
  }
  return true;
}

// A Control-Z closing a long line beyond the columns kept, recorded as
// check_controls records one within them.
bool note_late_ctrlz(std::string_view kind, i4 lineno, char ctrlz, Chars err) {
  const std::int64_t at = g_scan.control_pos();
  if (at <= static_cast<std::int64_t>(g_raw.size())) return true;
  Text<1> mark(std::string_view(&ctrlz, 1));
  i4 line = lineno, pos = static_cast<i4>(std::min<std::int64_t>(at, INT_MAX)), count = 0;
  KLSTIL("s", kind, mark, line, pos, count, err);
  return !passed_up(err);
}

// Shows an answer line on the terminal and copies it to the SIF file.
bool echo_answer(std::string_view text, Chars err) {
  KLTO1("%t", shown(text), 0, err);
  if (passed_up(err)) return false;
  bool sif = false;
  i4 sif_unit = 0;
  KLSIF(sif, sif_unit, err);
  if (passed_up(err)) return false;
  if (sif) {
    KLTOG("f", sif_unit, "%t", R"(\x)", R"(\x)", shown(text), " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (passed_up(err)) return false;
  }
  return true;
}

}  // namespace

i4 answer_length() { return g_answer_length; }

void reset_answers() {
  g_slots = {};
  g_answer_length = 0;
}

namespace {

// An answer whose comment leaves more than 500 characters before it: too
// long when a non-blank character of the answer stands past column 500
// anywhere in the line, or when the comment begins within the 512 columns
// of the read (the blanks before it then count, as they always have).
bool too_long_answer() {
  if (g_answer_length > kAnswerMax) return true;
  const std::size_t head = std::max<std::size_t>(len_trim(g_head), 1);
  if (g_head.size() < head) g_head.resize(head, ' ');
  i4 noncom = 0;
  Text<70> unused;  // the comment cutter never fails
  KLISEX(Chars(g_head.data(), head), noncom, unused);
  return noncom > kAnswerMax;
}

}  // namespace

void KLINC2(i4 unit, Chars line, i4& got, Chars err) {
  got = 0;
  i4 itab = 9;
  i4 ictrlz = 26;
  KLBNF1("tab", itab, err);
  if (passed_up(err)) return;
  KLBNF1("ctrlz", ictrlz, err);
  if (passed_up(err)) return;
  const char tab = static_cast<char>(itab);
  const char ctrlz = static_cast<char>(ictrlz);
  const bool terminal = unit == 0;
  bool recovery = true;
  KLREC(recovery, err);
  if (passed_up(err)) return;

  for (;;) {
    std::size_t width = kReadWidth;
    std::size_t len = 0;
    if (terminal) {
      KLCPMT(err);
      if (passed_up(err)) return;
      Text<1> kind;
      i4 lineno = 0;
      const Read r = read_answer_line(recovery, tab, ctrlz, kind, lineno, err);
      if (r == Read::Failed) return;
      if (r == Read::Again) continue;
      if (g_long && !long_line_ok(kind.view(), lineno, tab, ctrlz, err)) return;
      len = std::max<std::size_t>(len_trim(g_raw), 1);
      if (g_raw.size() < len) g_raw.resize(len, ' ');
      if (!check_controls(kind.view(), lineno, len, tab, ctrlz, err)) return;
      if (g_long && !note_late_ctrlz(kind.view(), lineno, ctrlz, err)) return;
      g_raw.replace(0, len, g_clean);
      // The echo and the SIF copy show the line as the 512-column read holds
      // it, so that the SIF file keeps every answer on one line.
      if (!echo_answer(std::string_view(g_raw).substr(0, std::min(len, kReadWidth)), err)) return;
    } else {
      i4 maxread = static_cast<i4>(kReadWidth);
      KLBNF1("max read length", maxread, err);
      if (passed_up(err)) return;
      width = std::min<std::size_t>(kReadWidth, static_cast<std::size_t>(std::max<i4>(maxread, 0)));
      const i4 status = rt::read_line(unit, g_raw, kAnswerKeep);
      if (status != rt::kOk) {
        KLTO(R"(\n Error reading from file.)", err);
        if (passed_up(err)) return;
        if (recovery) return;
        fail("E-Unexpected input in non-recovery mode", err);
        return;
      }
      len = std::max<std::size_t>(len_trim(g_raw), 1);
      if (g_raw.size() < len) g_raw.resize(len, ' ');
    }

    // The columns a 512-wide read of the line would hold, before the comment
    // is cut from it: blanks that run past column 500 into a comment make an
    // answer too long only where that read sees the comment.
    if (terminal && len > static_cast<std::size_t>(kAnswerMax)) g_head.assign(g_raw, 0, std::min(len, kReadWidth));
    i4 noncom = 0;
    KLISEX(Chars(g_raw.data(), len), noncom, err);
    if (passed_up(err)) return;
    if (noncom == 0) continue;  // a comment line answers nothing
    g_answer_length = static_cast<i4>(len_trim(std::string_view(g_raw).substr(0, static_cast<std::size_t>(noncom))));
    line = std::string_view(g_raw).substr(0, std::min(static_cast<std::size_t>(noncom), width));
    if (terminal && g_long) {
      // The counts of the whole line (of the part read, when its reading
      // stopped at a line sure to be too long).
      noncom = static_cast<i4>(std::min<std::int64_t>(g_scan.noncomment(), INT_MAX));
      g_answer_length = static_cast<i4>(std::min<std::int64_t>(g_scan.used(), INT_MAX));
    }
    if (terminal && noncom > kAnswerMax && too_long_answer()) return report_too_long(noncom, err);
    got = 1;
    return;
  }
}

void KLINCS(Chars line, Chars err) {
  i4 got = 0;
  KLINC2(0, line, got, err);
  if (err.is_error()) {
    PERET("KLINCS");
    return;
  }
  if (got == 0) {
    err = "E-DONEOK problem";
    KLPGER(0, err);
    PERETM("KLINCS", err);
  }
}

void KLPAUS(Chars line, Chars err) {
  KLINCS(line, err);
  if (err.is_error()) PERET("KLPAUS");
}

void KLCPMT(Chars err) {
  KLTO(R"(\n )", err);
  if (err.is_error()) PERET("klcpmt");
}

void KLSTIL(std::string_view action, std::string_view kind, Chars ch, i4& lineno, i4& pos, i4& count, Chars err) {
  InputSlot& slot = g_slots[(kind.empty() || kind[0] == 'n') ? 0 : 1];
  if (text_eq(action, "b")) {
    g_slots = {};
  } else if (text_eq(action, "s")) {
    slot.ch = ch.size() > 0 ? ch[0] : ' ';
    slot.line = lineno;
    slot.pos = pos;
  } else if (text_eq(action, "i")) {
    if (slot.count < INT32_MAX) ++slot.count;
    count = slot.count;
  } else if (text_eq(action, "?")) {
    ch = std::string_view(&slot.ch, 1);
    lineno = slot.line;
    pos = slot.pos;
    count = slot.count;
  } else if (text_eq(action, "L")) {
    count = slot.count;
  } else {
    std::string text = "E-Unexpected ACTION=";
    text += action.empty() ? ' ' : action[0];
    err = std::string_view(text);
    KLPGER(0, err);
    PERETM("KLSTIL", err);
  }
}

}  // namespace kel
