/*
 * Small string services on file names, plus the code that writes a file's name to a unit. KLFPLC
 * finds the last occurrence of a substring, which KLCFE uses to swap an extension. KLOMQ strips
 * enclosing quotes, and KLOMSF builds on it to drop a suffix. NLFNAM keeps its last length in a
 * process-wide value that reset_name_length clears. KLIEFN looks up a unit's name and passes it to
 * tell_file_name.
 */
#include "services/file_names.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "platform/status.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/io_report.h"
#include "services/line_output.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// The longest file name shown, as the run time gives it.
constexpr std::size_t kMaxShownName = 522;

}  // namespace

void KLFPLC(std::string_view text, std::string_view sub, bool& found, i4& pos, Chars /*err*/) {
  found = false;
  pos = 0;
  std::size_t from = 0;
  // Each match restarts the search one past its start, so overlapping matches count and pos ends
  // at the last one: 'a' in 'aaa' gives pos 3.
  while (from <= text.size()) {
    const std::size_t p = text.find(sub, from);
    if (p == std::string_view::npos) break;
    found = true;
    pos = static_cast<i4>(p + 1);
    from = p + 1;
  }
}

void KLCFE(std::string_view oldfn, std::string_view newext, Chars newfn, Chars err) {
  bool found = false;
  i4 p = 0;
  KLFPLC(oldfn, ".", found, p, err);
  std::string s;
  if (found) {
    // With a dot, everything from the last dot is replaced, so 'run.sl4' with '.log' gives
    // 'run.log'; without one, newext is appended.
    s.assign(oldfn.substr(0, static_cast<std::size_t>(p - 1)));
  } else {
    s.assign(oldfn);
    p = static_cast<i4>(oldfn.size()) + 1;
  }
  s.append(newext);
  newfn.assign(s);
  if (static_cast<std::size_t>(p - 1) + newext.size() > newfn.size()) {
    err = "E-NEWFN not long enough";
    KLPGER(0, err);
    PERETM("KLCFE ", err);
  }
}

void KLOMQ(Chars str, Chars err) {
  if (str.size() > 1024) {
    err = "E-NEWSTR not long enough";
    KLPGER(0, err);
    PERETM("KLOMQ ", err);
    return;
  }
  const std::string_view s = str.view();
  // Only a string that starts with a quote, has a closing quote with at least one character
  // between, and has nothing but blanks after it is changed: '"a b"  ' becomes 'a b'.
  if (s.size() < 3 || s[0] != '"') return;
  const std::size_t close = s.find('"', 1);
  if (close == std::string_view::npos || close < 2) return;
  if (len_trim(s.substr(close + 1)) != 0) return;
  const std::string inner(s.substr(1, close - 1));
  str = inner;
}

void KLOMSF(Chars name, std::string_view suffix, Chars err) {
  KLOMQ(name, err);
  if (err.is_error()) {
    PERET("KLOMSF");
    return;
  }
  i4 ls = 0, ln = 0;
  QBSLL(suffix, ls, err);
  QBSLL(name, ln, err);
  if (ln > 1024) {
    err = "E-STR2 too short";
    KLPGER(0, err);
    PERETM("KLOMSF", err);
    return;
  }
  // A name no longer than the suffix is kept whole, so a name that is only '.log' is never reduced
  // to nothing.
  if (ln <= ls) return;
  bool same = false;
  // The last ls characters of the used name are compared with case ignored, so 'RUN.LOG' with
  // '.log' becomes 'RUN'.
  ICCHEQ(name.view().substr(static_cast<std::size_t>(ln - ls), static_cast<std::size_t>(ls)),
         suffix.substr(0, static_cast<std::size_t>(ls)), same, err);
  if (same) name = std::string(name.view().substr(0, static_cast<std::size_t>(ln - ls)));
}

namespace {

// A function-local static, so NLFNAM's last result survives between calls for the whole process.
i4& last_name_length() {
  static i4 last = 0;
  return last;
}

}  // namespace

void reset_name_length() { last_name_length() = 0; }

i4 NLFNAM(std::string_view name, i4 /*maxlen*/, Chars err) {
  i4& last = last_name_length();
  i4 n = 0;
  QBSLL(name, n, err);
  if (err.is_error()) {
    PERET("NLFNAM");
    return last;
  }
  last = n;
  return n;
}

std::string_view auxiliary_root(std::string_view program_path) {
  // Paths shorter than five characters are returned whole, so '.exe' alone is not cut to an empty
  // root.
  if (program_path.size() < 5) return program_path;
  const std::string_view end = program_path.substr(program_path.size() - 4);
  for (std::size_t k = 0; k < end.size(); ++k)
    if (to_lower(end[k]) != ".exe"[k]) return program_path;
  return program_path.substr(0, program_path.size() - 4);
}

void KLIEFN(i4 outunit, i4 lunit, std::string_view text, Chars err) {
  std::string name;
  const bool known = rt::unit_name(lunit, name);
  if (!known || len_trim(name) == 0) {
    if (err.is_error()) return;
    // A unit outside 0 to kMaxUnit is reported with the bad-unit status; a valid unit with no name
    // is reported with status 0.
    const i4 ios = (lunit < 0 || lunit > rt::kMaxUnit) ? rt::kBadUnit : 0;
    report_unit_status("INQUIRE ERROR on", lunit, ios, false);
    err = "E-INQUIRE ERROR";
    PERETM("KLIEFN", err);
    return;
  }
  tell_file_name(outunit, name, text, err);
}

void tell_file_name(i4 outunit, std::string_view name, std::string_view text, Chars err) {
  const bool entry_error = err.is_error();
  const std::string_view cut = name.substr(0, std::min(name.size(), kMaxShownName));
  const std::string_view shown = cut.substr(0, len_trim(cut));
  const bool terminal = outunit == 0;
  KLTOWE("u", outunit, "x", " ");
  // On a file each line starts with '! ', two more characters; the one-line form is used only when
  // the line stays under 72 columns.
  const std::size_t w = terminal ? text.size() : text.size() + 2;
  const std::string open = terminal ? "(" : "! (";
  if (w + shown.size() < 72) {
    KLTOWE("u", outunit, "x", open + std::string(text) + " '" + std::string(shown) + "'.)");
    return;
  }
  KLTOWE("u", outunit, "x", open + std::string(text));
  const std::string second = (terminal ? " '" : "! '") + std::string(shown) + "'.)";
  // Entered with an error, the second line is written plainly. Otherwise it goes through KLTOG
  // with its own error text, which is copied into err when set.
  if (entry_error) {
    KLTOWE("u", outunit, "x", second);
    return;
  }
  Text<70> own;
  KLTOG("u", outunit, "%t", "\\x", "\\x", second, " ", " ", 0, 0, 0.0f, 0.0f, own);
  if (own.is_error()) {
    err = own.view();
    PERET("KLIEFN");
  }
}

}  // namespace kel
