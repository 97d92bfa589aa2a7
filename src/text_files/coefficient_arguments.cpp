/*
 * Parses the bracketed argument list of a coefficient word by word, using a small state machine
 * whose state lives in the file-scope g_list. That lets a list begun by one call ("s") be
 * continued by later calls ("c") on further text. Each word moves the state from "(" through set
 * or quoted element names, an optional ":" set, and "," or ")"; accepted arguments fill KINDS and
 * ELNAMS. Syntax faults end the call, while name faults are shown and the parse goes on. Each
 * fault is printed by show_fault with a "?" under its position.
 */
#include "text_files/coefficient_arguments.h"

#include <algorithm>
#include <string>

#include "services/array_utils.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/install_params.h"
#include "services/line_words.h"
#include "services/message_formatter.h"
#include "text_files/fault_marker.h"

namespace kel {

namespace {

constexpr std::string_view kName = "CLAS";

// Where the parse stands; kept between the calls of one list ("s", then "c").
enum class State { Open, Argument, After, Colon, ColonSet };

struct ListState {
  State state = State::Open;
  i4 pending = 0;  // the argument whose set follows ":" (colon form)
};
// Shared by all calls; "s" and "w" reset it and "c" resumes from it.
ListState g_list;

bool failed(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

// Shows a fault: the text, "?" under column pos, the message (80 characters).
bool show_fault(std::string_view text, i4 pos, std::string_view message, Chars err) {
  // TSTLEI checks pos against 512 before any marker is built, and its failure is passed up.
  TSTLEI(pos, 512, "E 1 410", err);
  if (err.is_error()) {
    PERETM(kName, err);
    return false;
  }
  // The tab character is 9 unless the "tab" parameter gives another; marker_line takes it when
  // placing the "?".
  i4 tab = 9;
  KLBNF1("tab", tab, err);
  if (failed(err)) return false;
  Text<kMarkerRoom> buffer;
  const std::string_view marker = marker_line(text, pos, static_cast<char>(tab), buffer);
  const Text<80> shown(message);
  KLTO1("%t", text, 0, err);
  if (!err.is_error()) KLTO1("%t", marker, 0, err);
  if (!err.is_error()) KLTO1("%t", shown.view(), 0, err);
  return !failed(err);
}

}  // namespace

void CLAS(std::string_view action, std::string_view text, i4 setcap, i4 nsets, CharArrayRef setnam, bool elallw,
          i4 maxarg, i4& nargs, std::span<i4> kinds, CharArrayRef elnams, bool& synok, bool& namok, bool& compl_,
          i4& close, bool colon, Chars err) {
  const char act = action.empty() ? ' ' : action[0];
  if (act != 's' && act != 'w' && act != 'c') {
    err = "E-Unexpected ACTION";
    KLPGER(0, err);
    PERETM(kName, err);
    return;
  }
  // A new list ("s" or "w") clears every output and the parse state, while "c" keeps them to go on
  // with the open list.
  if (act != 'c') {
    g_list = ListState();
    nargs = 0;
    synok = namok = true;
    compl_ = false;
    close = 0;
    std::fill(kinds.begin(), kinds.end(), 0);
    for (std::size_t k = 1; k <= elnams.count(); ++k) elnams(k) = " ";
  }
  // Arguments are limited by the smallest of MAXARG and the room in KINDS and ELNAMS, and the set
  // search by the smallest of NSETS, SETCAP and the size of the names table.
  const i4 room = std::min<i4>({maxarg, static_cast<i4>(kinds.size()), static_cast<i4>(elnams.count())});
  const i4 known = std::min<i4>({nsets, setcap, static_cast<i4>(setnam.count())});
  // In the colon form ":" is also split off as a word of its own.
  const std::string_view seps = colon ? "(),:" : "(),";
  // A syntax fault ends the parse; a names fault lets it go on.
  auto syntax = [&](i4 pos, std::string_view message) {
    synok = false;
    show_fault(text, pos, message, err);
  };
  auto names = [&](i4 pos, std::string_view message) {
    namok = false;
    return show_fault(text, pos, message, err);
  };
  // The set a word names, or 0 when it names none (shown as a names fault).
  // False when the parse ends: a syntax fault, or a failure to show one.
  auto set_named = [&](std::string_view word, i4 pos, i4& set) {
    set = 0;
    bool letter = false;
    KLISLT(word.substr(0, 1), letter);
    if (!letter) {
      syntax(pos, "Expecting a set name");
      return false;
    }
    bool found = false;
    i4 at = 0;
    if (known > 0) GICFD(word, known, setnam, 1, known, found, at, err);
    if (failed(err)) return false;
    if (found) {
      set = at;
      return true;
    }
    return names(pos, "Unknown set name '" + std::string(word) + "'.");
  };

  i4 pos = 1;
  for (;;) {
    i4 found = 0, start = 0, end = 0;
    // Positions are 1-based: start and end are the word's first and last columns, and pos then
    // moves past the word.
    KLGNW2(text, pos, true, seps, found, start, end, err);
    if (failed(err)) return;
    if (found == 0) break;
    const std::string_view word = text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1));
    pos = end + 1;
    ListState& s = g_list;
    switch (s.state) {
      case State::Open:
        if (word != "(") return syntax(start, "Expecting '('.");
        s.state = State::Argument;
        break;
      case State::Argument:
        if (word[0] == '"') {
          // A quoted name needs at least one character between its quotes.
          if (word.size() < 3 || word.back() != '"')
            return syntax(start, R"(Element name must begin and end with " and contain no spaces.)");
          const std::string_view name = word.substr(1, word.size() - 2);
          // The state moves on even when the name is refused, so the parse keeps going behind a
          // names fault; pending then stays 0, and a following ":" set is checked but recorded
          // nowhere.
          s.state = colon ? State::Colon : State::After;
          s.pending = 0;
          if (!elallw) {
            if (!names(start, "Element names not allowed here")) return;
          } else if (name.size() > 12) {
            if (!names(start, "Element names are restricted to 12 characters.")) return;
          } else if (nargs >= room) {
            if (!names(start, "Too many arguments. At most " + std::to_string(maxarg) + " are allowed.")) return;
          } else {
            ++nargs;
            kinds[static_cast<std::size_t>(nargs - 1)] = 0;
            elnams(static_cast<std::size_t>(nargs)) = name;
            s.pending = nargs;
          }
        } else {
          i4 set = 0;
          if (!set_named(word, start, set)) return;
          if (set == 0) {
            // an unknown set: shown, and the parse goes on behind it
          } else if (nargs >= room) {
            if (!names(start, "Too many arguments. At most " + std::to_string(maxarg) + " are allowed.")) return;
          } else {
            ++nargs;
            kinds[static_cast<std::size_t>(nargs - 1)] = set;
          }
          s.state = State::After;
        }
        break;
      case State::After:
        if (word == ",") {
          s.state = State::Argument;
        } else if (word == ")") {
          compl_ = true;
          close = start;
          return;
        } else {
          return syntax(start, "Expected ',' or ')'.");
        }
        break;
      case State::Colon:
        if (word != ":") return syntax(start, "Expected ':' and setname.");
        s.state = State::ColonSet;
        break;
      case State::ColonSet: {
        i4 set = 0;
        if (!set_named(word, start, set)) return;
        if (set > 0 && s.pending > 0) {
          // An element with its set gets minus the set's number. In the colon form,
          // (REG,"food":COM) gives KINDS of REG's number and minus COM's number, ELNAMS(2) "food",
          // NARGS 2 and CLOSE 16.
          kinds[static_cast<std::size_t>(s.pending - 1)] = -set;
        }
        s.state = State::After;
        break;
      }
    }
  }
  // Only "w" reports a list the text left open; "s" and "c" return with the state kept for the
  // next call.
  if (act != 'w') return;
  // The text ended before the list did.
  const i4 at = static_cast<i4>(len_trim(text)) + 1;
  switch (g_list.state) {
    case State::Open:
      return syntax(at, "Expecting '('.");
    case State::Argument:
      return syntax(at, elallw ? "Expecting set/element followed by ')' to end arguments"
                               : "Expecting set followed by ')' to end arguments");
    case State::After:
      return syntax(at, "Expecting ')' to end arguments");
    case State::Colon:
    case State::ColonSet:
      return syntax(at, "Expected ':' and setname.");
  }
}

void reset_argument_list() { g_list = ListState(); }

}  // namespace kel
