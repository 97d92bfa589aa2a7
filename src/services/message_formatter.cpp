/*
 * Formats messages from up to three template pieces and writes them, wrapped to the destination's
 * width, through one static LineStore shared by all calls. KLTOG picks the passes (two for "b":
 * terminal, then unit) and their widths. For each pass it starts the store on the target, runs a
 * fresh Pass over the pieces in order and finishes the store. Pass copies literal runs and handles
 * each "\" escape and "%" placeholder, and each placeholder kind takes its next value in order.
 * Any failure empties the store and adds a "KLTOG " trace line.
 */
#include "services/message_formatter.h"

#include <array>
#include <cstdint>
#include <limits>

#include "platform/format.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/install_params.h"
#include "services/line_output.h"
#include "services/line_store.h"
#include "services/stop.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// One pass of KLTOG over the template pieces: the value counters and the
// store that receives the items.
class Pass {
 public:
  // The arrays are held by reference and must outlive the Pass. A new Pass for each pass restarts
  // the value counters, so both passes of "b" use the same values.
  Pass(LineStore& store, const std::array<std::string_view, 3>& texts, const std::array<i4, 2>& ints,
       const std::array<float, 2>& reals)
      : store_(store), texts_(texts), ints_(ints), reals_(reals) {}

  // Reads one template piece. False on failure: err set, store emptied, trace written.
  bool piece(std::string_view p, Chars err);
  // Cleared only by "\n", "\t", "\f", "\\" and "\%"; the result is passed to the store's finish
  // call.
  bool no_escape_yet() const { return no_escape_yet_; }

 private:
  bool escape(char e, Chars err);
  bool placeholder(char c, Chars err);
  bool own_error(std::string_view text, Chars err);
  bool callee_failed();

  LineStore& store_;
  const std::array<std::string_view, 3>& texts_;
  const std::array<i4, 2>& ints_;
  const std::array<float, 2>& reals_;
  int next_text_ = 0;
  int next_int_ = 0;
  int next_real_ = 0;
  bool no_escape_yet_ = true;
};

// An error of the template or the destination: the notice and the trace.
bool Pass::own_error(std::string_view text, Chars err) {
  store_.empty();
  err = text;
  KLPGER(0, err);
  PERETM("KLTOG ", err);
  return false;
}

// A routine called on the way failed with its own text.
bool Pass::callee_failed() {
  store_.empty();
  PERET("KLTOG ");
  return false;
}

// A "\" or "%" must be followed by a letter, and the pair is handled as one item. Any other run up
// to the next special character is appended as it stands, so "ab%tc" appends "ab", then the next
// text trimmed, then "c". An empty piece is an error, which is why the wrappers pass "\x" for
// unused pieces.
bool Pass::piece(std::string_view p, Chars err) {
  if (p.empty()) return own_error("E - Error in format message", err);
  std::size_t pos = 0;
  while (pos < p.size()) {
    const char c = p[pos];
    if (c == '\\' || c == '%') {
      if (pos + 1 >= p.size())
        return own_error(c == '\\' ? "E Missing escape character" : "E Missing percent character", err);
      const char letter = p[pos + 1];
      pos += 2;
      if (!(c == '\\' ? escape(letter, err) : placeholder(letter, err))) return false;
      continue;
    }
    const std::size_t next = std::min(p.find_first_of("\\%", pos), p.size());
    if (!store_.append(p.substr(pos, next - pos), err)) return callee_failed();
    pos = next;
  }
  return true;
}

bool Pass::escape(char e, Chars err) {
  switch (e) {
    case 'x':
      return true;
    case 'b':
      store_.mark_break();
      return true;
    case 'n':
      no_escape_yet_ = false;
      // callee_failed always returns false, so this yields end_line's result and traces only on
      // failure; the other store calls follow the same pattern.
      return store_.end_line(err) || callee_failed();
    case '\\':
    case '%':
      no_escape_yet_ = false;
      return store_.append(std::string_view(e == '\\' ? "\\" : "%"), err) || callee_failed();
    case 't':
    case 'f': {
      no_escape_yet_ = false;
      i4 code = 0;
      // The character code is looked up by name. A tab is appended as text, while a form feed goes
      // through the store's page call.
      KLBNF1(e == 't' ? "tab" : "ff", code, err);
      if (err.is_error()) return callee_failed();
      const char ch = static_cast<char>(code);
      const bool ok = e == 't' ? store_.append(std::string_view(&ch, 1), err) : store_.page(ch, err);
      return ok || callee_failed();
    }
    default:
      return own_error("E Error in escape character", err);
  }
}

bool Pass::placeholder(char c, Chars err) {
  switch (c) {
    case 't':
    case 's': {
      if (next_text_ == 3) return own_error("E -Too many character strings", err);
      std::string_view text = texts_[static_cast<std::size_t>(next_text_++)];
      if (c == 't') {
        i4 n = 0;
        QBSLL(text, n, err);
        if (err.is_error()) return callee_failed();
        text = text.substr(0, static_cast<std::size_t>(n));
      }
      return store_.append(text, err) || callee_failed();
    }
    case 'i': {
      if (next_int_ == 2) return own_error("E - Too many integer strings", err);
      Text<20> digits;
      i4 count = 0;
      KLAITC(ints_[static_cast<std::size_t>(next_int_++)], digits, count, err);
      if (err.is_error()) return callee_failed();
      return store_.append(digits.view().substr(0, static_cast<std::size_t>(count)), err) || callee_failed();
    }
    case 'r': {
      if (next_real_ == 2) return own_error("E - Too many real strings", err);
      // A shared static buffer; only its first 15 characters, the field width of 1PG15.8E2, are
      // used.
      static Text<1000> work;
      const i4 status = rt::write_internal(work, "(1PG15.8E2)", {reals_[static_cast<std::size_t>(next_real_++)]});
      if (status != 0) {
        err = "E-Error during Internal Write in KLTOG";
        PERETM("KLTOG ", err);
        return false;
      }
      const std::string_view field = work.view().substr(0, 15);
      const std::size_t last = len_trim(field);
      // An all-blank field is rejected before find_first_not_of could return npos. The slice below
      // then drops blanks on both sides.
      if (last == 0) return own_error("E - Real string all blank", err);
      const std::size_t first = field.find_first_not_of(' ');
      return store_.append(field.substr(first, last - first), err) || callee_failed();
    }
    default:
      return own_error("E - Error in percent character", err);
  }
}

// The formatter was entered while a failure is on its way out: end the run.
[[noreturn]] void fatal_entry(std::string_view err) {
  KLTOWE("t", 0, "x", " ");
  KLTOWE("t", 0, "x", "(Stopping because KLTOG called in a fatal error situation.)");
  KLTOWE("t", 0, "x", err);
  Text<70> stop_text("E-Fatal error at start of KLTOG");
  KLSTOP(stop_text);
}

}  // namespace

void KLTOG(std::string_view dest, i4 unit, std::string_view piece1, std::string_view piece2,
           std::string_view piece3, std::string_view text1, std::string_view text2, std::string_view text3,
           i4 int1, i4 int2, float real1, float real2, Chars err) {
  if (err.is_error()) fatal_entry(err);
  static LineStore store;
  const char d = dest.empty() ? ' ' : dest[0];
  const int passes = d == 'b' ? 2 : 1;
  // Terminal passes keep 80 and are written at 79 in mode 'x'; a unit pass uses the width from
  // KLWIDE in mode 'a'.
  std::array<i4, 2> width{80, 80};
  if (d != 't' && !(d == 'u' && unit == 0)) {
    store.start(d, unit, 'a', 0);  // nothing to empty on the errors below
    if (d == 'b' && unit == 0) {
      err = "E Unit number = 0 for 'b' output in KLTOG";
      KLPGER(0, err);
      PERETM("KLTOG ", err);
      return;
    }
    i4 w = 0;
    KLWIDE(unit, w, err);
    if (err.is_error()) {
      PERET("KLTOG ");
      return;
    }
    if (w <= 0) {
      err = "E Output width not positive integer";
      KLPGER(0, err);
      PERETM("KLTOG ", err);
      return;
    }
    // The unit width goes to the last pass: entry 0 for "f" or "u", entry 1 for "b". For "b" with
    // a unit width of 132, pass 1 writes to the terminal at 79 and pass 2 writes to the unit at
    // 132.
    width[static_cast<std::size_t>(passes - 1)] = w;
  }
  const std::array<std::string_view, 3> texts{text1, text2, text3};
  const std::array<i4, 2> ints{int1, int2};
  const std::array<float, 2> reals{real1, real2};
  for (int p = 1; p <= passes; ++p) {
    const bool terminal = d == 't' || (d == 'u' && unit == 0) || (p == 1 && d == 'b');
    const i4 w = width[static_cast<std::size_t>(p - 1)];
    char target = d;
    if (d == 'b') target = p == 1 ? 't' : 'f';
    store.start(target, target == 't' ? 0 : unit, terminal ? 'x' : 'a', terminal ? w - 1 : w);
    Pass pass(store, texts, ints, reals);
    // A failing piece has already emptied the store and traced, so KLTOG only returns.
    for (std::string_view piece : {piece1, piece2, piece3})
      if (!pass.piece(piece, err)) return;
    if (!store.finish(pass.no_escape_yet(), err)) {
      store.empty();
      PERET("KLTOG ");
      return;
    }
  }
  err.fill(' ');
}

void KLTO(std::string_view tmpl, Chars err) {
  KLTOG("t", 0, tmpl, "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (err.is_error()) PERET("KLTO  ");
}

void KLTO1(std::string_view tmpl, std::string_view text, i4 n, Chars err) {
  KLTOG("t", 0, tmpl, "\\x", "\\x", text, " ", " ", n, 0, 0.0f, 0.0f, err);
  if (err.is_error()) PERET("KLTO1 ");
}

void KLTO2(std::string_view piece1, std::string_view piece2, std::string_view text1, std::string_view text2,
           i4 int1, i4 int2, Chars err) {
  KLTOG("t", 0, piece1, piece2, "\\x", text1, text2, " ", int1, int2, 0.0f, 0.0f, err);
  if (err.is_error()) PERET("KLTO2 ");
}

void KLTOAC(std::string_view dest, i4 unit, i4 n, CharArrayRef array, i4 first, i4 count, Chars err) {
  TSTLEI(0, count, "E 1 110", err);
  if (!err.is_error()) TSTLEI(1, first, "E 1 120", err);
  // The array passed may hold fewer elements than declared: never read past it.
  const i4 held = std::min<i4>(n, static_cast<i4>(array.count()));
  // first + count - 1 is formed in 64 bits and clamped to the largest i4, so a huge count cannot
  // wrap past the check. With first 3, count 4 and 5 elements held, the last element is 6 and the
  // check fails with "E 1 130".
  const std::int64_t last = std::int64_t{first} + count - 1;
  const i4 shown = static_cast<i4>(std::min<std::int64_t>(last, std::numeric_limits<i4>::max()));
  if (!err.is_error()) TSTLEI(shown, held, "E 1 130", err);
  if (err.is_error()) {
    PERETM("KLTOAC", err);
    return;
  }
  for (i4 i = first; i < first + count; ++i) {
    // One KLTOG call with "%t" per element, so trailing blanks are dropped; the first failure
    // stops the loop.
    KLTOG(dest, unit, "%t", "\\x", "\\x", array.get(static_cast<std::size_t>(i)), " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (err.is_error()) {
      PERET("KLTOAC");
      return;
    }
  }
}

}  // namespace kel
