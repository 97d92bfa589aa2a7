/*
 * Keeps the run's switches as letters in KLRUN.KLRCON and its units and counters in KLRUN.KLRUNI,
 * with one setter and mostly one getter per position. Setters store fixed letters and refuse
 * others; getters map them back. A getter meeting a letter no setter stores, such as the '?'
 * start() leaves, either keeps it and always reports (strict) or resets it to 'n' and reports only
 * when no error is pending (resetting). Units are stored and read only while their switch is on,
 * so a unit output is untouched when it is off.
 */
#include "services/run_state.h"

#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

KlrunBlock KLRUN;

void KlrunBlock::reset() {
  KLRCON.fill('\0');
  KLRUNI.fill(0);
}

// A getter that has a fault path takes it when called after this and before its setter, since no
// setter stores '?'.
void KlrunBlock::start() {
  KLRCON.fill('?');
  KLRUNI.fill(-1);
}

namespace {

char first_letter(std::string_view s) { return s.empty() ? ' ' : s[0]; }

void put(int pos, bool on, char yes, char no) { KLRUN.rcon(pos) = on ? yes : no; }

// A strict getter met a letter no setter stores: the letter and the output
// stay as they are; the notice and the trace are always written.
void strict_fault(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

// A resetting getter met a letter no setter stores: the letter becomes "n"
// (the caller has reset its output already). Called on the way out of a
// failing run (error text already "E...") it writes nothing and keeps the
// first error.
void resetting_fault(int pos, std::string_view name, std::string_view text, bool notice, Chars err) {
  // The letter is reset before the check, so even during a failing run the next call finds 'n' and
  // stays quiet.
  KLRUN.rcon(pos) = 'n';
  if (err.is_error()) return;
  err = text;
  if (notice) KLPGER(0, err);
  PERETM(name, err);
}

// A setter refused a letter outside its alphabet; nothing was stored.
void setter_fault(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

// Reads a yes/no switch: true for yes, false for no, else false when unknown.
// Returns whether the letter was one of the two.
bool read_switch(int pos, char yes, char no, bool& on) {
  const char c = KLRUN.rcon(pos);
  if (c == yes) {
    on = true;
    return true;
  }
  if (c == no) {
    on = false;
    return true;
  }
  return false;
}

void strict_switch(int pos, char yes, std::string_view name, std::string_view text, bool& on, Chars err) {
  if (!read_switch(pos, yes, 'n', on)) strict_fault(name, text, err);
}

void resetting_switch(int pos, char yes, std::string_view name, std::string_view text, bool notice, bool& on,
                      Chars err) {
  if (!read_switch(pos, yes, 'n', on)) resetting_fault(pos, name, text, notice, err);
}

}  // namespace

void KLSREC(bool on) { put(1, on, 'r', 'n'); }

// After start() position 1 holds '?', so a call before KLSREC gives false, stores 'n' and, with no
// notice, only traces the error.
void KLREC(bool& on, Chars err) {
  if (read_switch(1, 'r', 'n', on)) return;
  on = false;
  resetting_fault(1, "KLREC ", "E-UNEXPECTED VALUE OF KLRCON(1:1)", false, err);
}

void KLSAPN(std::string_view kind) { KLRUN.rcon(2) = first_letter(kind); }

// Gives the single letter KLSAPN stored, the first letter of its kind or a blank for an empty one,
// without any check.
void KLAPN(Chars kind) { kind = std::string_view(&KLRUN.rcon(2), 1); }

void KLSSCC(bool on) { put(3, on, 'c', 'n'); }

void KLSFPR(bool full) { put(5, full, 'f', 'b'); }

void KLSCMF(bool on) { put(7, on, 'y', 'n'); }

void KLCMDF(bool& on, Chars err) {
  strict_switch(7, 'y', "KLCMDF", "E-UNEXPECTED VALUE OF KLRCON(7:7)", on, err);
}

void KLSSIL(bool on) { put(8, on, 's', 'n'); }

void KLSIL(bool& on, Chars err) {
  resetting_switch(8, 's', "KLSIL ", "E-Unexpected Report info in KLRCON(8:8)", true, on, err);
}

void KLSSTI(std::string_view kind, i4 unit, Chars err) {
  const char c = first_letter(kind);
  // Only u, a and n are stored; for n the unit word keeps what it held.
  if (c != 'u' && c != 'a' && c != 'n') {
    setter_fault("KLSSTI", "E-Unexpected ISSTI", err);
    return;
  }
  KLRUN.rcon(9) = c;
  if (c != 'n') KLRUN.runi(1) = unit;
}

void KLSTI(Chars kind, i4& unit, Chars err) {
  const char c = KLRUN.rcon(9);
  if (c == 'u' || c == 'a' || c == 'n') {
    kind = std::string_view(&c, 1);
    if (c != 'n') unit = KLRUN.runi(1);
    return;
  }
  kind = "n";
  resetting_fault(9, "KLSTI ", "E-Unexpected STI info in KLRCON(9:9)", true, err);
}

void KLSTLF(bool on) { put(10, on, 'y', 'n'); }

void KLTLF(bool& on, Chars err) {
  resetting_switch(10, 'y', "KLTLF ", "E-Unexpected Report info in KLRCON(10:10)", true, on, err);
}

void KLSSIF(bool on, i4 unit, Chars /*err*/) {
  put(11, on, 'y', 'n');
  if (on) KLRUN.runi(2) = unit;
}

void KLSIF(bool& on, i4& unit, Chars err) {
  if (read_switch(11, 'y', 'n', on)) {
    if (on) unit = KLRUN.runi(2);
    return;
  }
  on = false;
  resetting_fault(11, "KLSIF ", "E-Unexpected SIF info in KLRCON(11:11)", true, err);
}

// 'Y' marks conversion with a report, 'y' conversion alone, 'n' none; report has no letter without
// convert.
void KLSCLF(bool convert, bool report) { KLRUN.rcon(12) = !convert ? 'n' : (report ? 'Y' : 'y'); }

void KLCLF(bool& convert, bool& report, Chars err) {
  // report starts false so only 'Y' gives true; on a bad letter convert is left unwritten.
  report = false;
  switch (KLRUN.rcon(12)) {
    case 'y':
      convert = true;
      return;
    case 'Y':
      convert = true;
      report = true;
      return;
    case 'n':
      convert = false;
      return;
    default:
      resetting_fault(12, "KLCLF ", "E-Unexpected Report info in KLRCON(12:12)", true, err);
  }
}

void KLSEHA(std::string_view word, Chars err) {
  if (text_eq(word, "on")) {
    KLRUN.rcon(13) = 'y';
  } else if (text_eq(word, "off")) {
    KLRUN.rcon(13) = 'n';
  } else if (text_eq(word, "local")) {
    KLRUN.rcon(13) = 'l';
  } else {
    setter_fault("KLSEHA", "E-Unexpected EHA", err);
  }
}

void KLEHA(Chars word, Chars err) {
  switch (KLRUN.rcon(13)) {
    case 'y':
      word = "on";
      return;
    case 'n':
      word = "off";
      return;
    case 'l':
      word = "local";
      return;
    default:
      strict_fault("KLEHA ", "E-UNEXPECTED VALUE OF KLRCON(13:13)", err);
  }
}

void KLSEFO(bool on) { put(15, on, 'y', 'n'); }

void KLEFO(bool& on, Chars err) {
  strict_switch(15, 'y', "KLEFO ", "E-UNEXPECTED VALUE OF KLRCON(15:15)", on, err);
}

void KLSECI(bool on) { put(17, on, 'y', 'n'); }

void KLECI(bool& on, Chars err) {
  strict_switch(17, 'y', "KLECI ", "E-UNEXPECTED VALUE OF KLRCON(17:17)", on, err);
}

void KLSLOG(bool on, i4 unit, std::string_view mode, Chars err) {
  // Turning the log off keeps word 3, and mode is checked only when on.
  if (!on) {
    KLRUN.rcon(19) = 'n';
    return;
  }
  const char c = first_letter(mode);
  if (c != 'l' && c != 'b') {
    setter_fault("KLSLOG", "E-Unexpected OUTCH", err);
    return;
  }
  KLRUN.runi(3) = unit;
  KLRUN.rcon(19) = c;
}

void KLLOG(Chars mode, i4& unit, Chars err) {
  const char c = KLRUN.rcon(19);
  if (c == 'n' || c == 'l' || c == 'b') {
    mode = std::string_view(&c, 1);
    if (c != 'n') unit = KLRUN.runi(3);
    return;
  }
  mode = "n";
  resetting_fault(19, "KLLOG ", "E-Unexpected LOG info in KLRCON(19:19)", true, err);
}

void KLSSTP(bool on) { put(21, on, 'y', 'n'); }

// No fault path: any letter but 'y', start()'s '?' included, reads as not running.
void KLISTP(bool& on) { on = KLRUN.rcon(21) == 'y'; }

void KLSRPT(bool on, i4 unit) {
  put(23, on, 'y', 'n');
  if (on) KLRUN.runi(5) = unit;
}

void KLRPT(bool& on, i4& unit, Chars err) {
  if (read_switch(23, 'y', 'n', on)) {
    if (on) unit = KLRUN.runi(5);
    return;
  }
  resetting_fault(23, "KLRPT ", "E-Unexpected Report info in KLRCON(23:23)", true, err);
}

void KLSWER(bool on) { put(25, on, 'y', 'n'); }

bool write_error_recorded() { return KLRUN.rcon(25) == 'y'; }

namespace {
// The compiler this program is built with, under the name the run state records.
constexpr std::string_view kBuildCompiler = "LF95  ";
}  // namespace

void KLSCMP() {
  const char* code = "??";
  if (text_eq(kBuildCompiler, "LF90")) {
    code = "L9";
  } else if (text_eq(kBuildCompiler, "LF95")) {
    code = "L5";
  } else if (text_eq(kBuildCompiler, "F77L3")) {
    code = "L7";
  }
  KLRUN.rcon(27) = code[0];
  KLRUN.rcon(28) = code[1];
}

void KLCCMP(Chars name) {
  const std::string_view code(&KLRUN.rcon(27), 2);
  if (code == "L9") {
    name = "LF90";
  } else if (code == "L7") {
    name = "F77L3";
  } else if (code == "L5") {
    name = "LF95";
  } else {
    name = "??";
  }
}

// The name is upper-cased in an 8-character Text and all 8 characters go to positions 31-38; when
// the conversion fails nothing is stored.
void KLSPRN(std::string_view name, Chars err) {
  Text<8> upper(name);
  QBTRCS(upper, "UPPER", err);
  if (err.is_error()) {
    PERET("KLSPRN");
    return;
  }
  std::copy(upper.data(), upper.data() + 8, &KLRUN.rcon(31));
}

void KLPRN(Chars name) { name = std::string_view(&KLRUN.rcon(31), 8); }

void KLSPVI(i4 v) { KLRUN.runi(15) = v; }

// A negative word reads as 1, so after start() (word -1) and before KLSPVI the version is 1.
void KLPVI(i4& v) {
  const i4 w = KLRUN.runi(15);
  v = w < 0 ? 1 : w;
}

// Any other action does nothing; "in" adds through unsigned arithmetic, so a sum past the i4 range
// wraps instead of overflowing.
void KLWRN(std::string_view action, i4& n) {
  if (text_eq(action, "st")) {
    KLRUN.runi(4) = n;
  } else if (text_eq(action, "in")) {
    KLRUN.runi(4) = static_cast<i4>(static_cast<std::uint32_t>(KLRUN.runi(4)) + static_cast<std::uint32_t>(n));
  } else if (text_eq(action, "hm")) {
    n = KLRUN.runi(4);
  }
}

}  // namespace kel
