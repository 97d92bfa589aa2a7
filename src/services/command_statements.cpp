/*
 * Finds the stored statements of the Command file by their leading words and reads their words,
 * typed answers and yes-or-no choices. Statement n occupies CMCH positions |CMST(n)| to CMEN(n).
 * Each routine reaches that text through statement_text, so a start made negative by CMGNCK still
 * gives the right text. CMGNCK takes the first untaken statement whose first words match the
 * leading words. parse_answer calls it until it gives 0, which both takes the statement and
 * refuses a second one with the same leading words. CMPSOC and CMPYN build on its word answer, and
 * each failure adds the routine's trace line before returning.
 */
#include "services/command_statements.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/checks.h"
#include "services/command_error.h"
#include "services/command_file.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/line_words.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Statement n of the store as a text (from its first character to its ";"),
// or false with a failed check when n or its positions lie outside the store.
bool statement_text(i4 n, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmst,
                    std::span<const i4> cmen, std::string_view& text, Chars err) {
  // The highest statement number that can be read is bounded both by MMCM and by the shorter of
  // the two position arrays, so an MMCM larger than the spans cannot index past them.
  const i4 nmax = std::min<i4>(mmcm, static_cast<i4>(std::min(cmst.size(), cmen.size())));
  // Each check runs only while no earlier one has failed, so err keeps the code of the first
  // failing one: E 1 110 for n below 1, E 1 120 for n above the last readable statement.
  TSTLEI(1, n, "E 1 110", err);
  if (!err.is_error()) TSTLEI(n, nmax, "E 1 120", err);
  if (err.is_error()) return false;
  // The absolute value, because a statement already taken by CMGNCK has its start stored negated.
  const i4 s = std::abs(cmst[static_cast<std::size_t>(n - 1)]);
  const i4 e = cmen[static_cast<std::size_t>(n - 1)];
  TSTLEI(1, s, "E 1 130", err);
  // s-1 <= e lets a statement of zero characters through (e = s-1, an empty text); e must also lie
  // within both MMCMCH and the store.
  if (!err.is_error()) TSTLEI(s - 1, e, "E 1 140", err);
  if (!err.is_error()) TSTLEI(e, std::min<i4>(mmcmch, static_cast<i4>(cmch.size())), "E 1 150", err);
  if (err.is_error()) return false;
  // Example: s = 10 and e = 14 give the five characters at CMCH positions 10 to 14.
  text = std::string_view(cmch.data() + s - 1, static_cast<std::size_t>(e - s + 1));
  return true;
}

// Statement position of word k+1 counted from statement position p (words
// separated by blanks, double quotes grouping); found false when too few.
bool statement_word(std::string_view stmt, i4 p, i4 k, bool& found, i4& first, i4& last, Chars err) {
  found = false;
  // A p below 1 is read as the statement's first character; a p past the end finds no word and is
  // no error.
  if (p < 1) p = 1;
  if (static_cast<std::size_t>(p) > stmt.size()) return true;
  const std::string_view rest = stmt.substr(static_cast<std::size_t>(p - 1));
  i4 pos = 1;
  // Runs k+1 times, each KLGNW3 call taking the next blank-separated word from pos on, so k = 0
  // gives the first word at or after p.
  for (i4 w = 0; w <= k; ++w) {
    i4 got = 0, start = 0, end = 0;
    KLGNW3(rest, pos, false, " ", 1, got, start, end, err);
    if (err.is_error()) return false;
    // Fewer than k+1 words: found stays false, but first and last keep the place of the previous
    // word when one was read.
    if (got == 0) return true;
    // KLGNW3 counts within rest, so its positions are shifted back to statement positions: p = 5
    // with a word at rest positions 2 to 4 gives first 6 and last 8.
    first = p + start - 1;
    last = p + end - 1;
    pos = end + 1;
  }
  found = true;
  return true;
}

// The CMCH position of word k+1 counted from position p of statement n (the
// statement's first character when it has fewer words), for a marker.
bool word_place(i4 n, i4 p, i4 k, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmst,
                std::span<const i4> cmen, i4& at, Chars err) {
  std::string_view stmt;
  bool found = false;
  i4 first = 1, last = 1;
  if (!statement_text(n, mmcmch, cmch, mmcm, cmst, cmen, stmt, err) ||
      !statement_word(stmt, p, k, found, first, last, err))
    return false;
  // Adds the statement's start less one to turn a statement position into a CMCH position; first
  // keeps its initial 1 when no word was reached, putting the marker on the statement's first
  // character.
  at = std::abs(cmst[static_cast<std::size_t>(n - 1)]) + first - 1;
  return true;
}

}  // namespace

void CMRFPC(i4 n, i4 p, Chars text, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmst,
            std::span<const i4> cmen, Chars err) {
  // Blanked before any check, so a failed check or an out-of-range p leaves the text blank.
  text = " ";
  std::string_view stmt;
  if (!statement_text(n, mmcmch, cmch, mmcm, cmst, cmen, stmt, err)) {
    PERETM("CMRFPC", err);
    return;
  }
  // A p outside the statement is no error; the text simply stays blank.
  if (p < 1 || static_cast<std::size_t>(p) > stmt.size()) return;
  text = stmt.substr(static_cast<std::size_t>(p - 1));
}

void CMGNCK(std::string_view leading, i4& stno, i4 mmcmch, std::span<const char> cmch, i4 mmcm,
            std::span<i4> cmst, std::span<const i4> cmen, i4 numcm, Chars err) {
  // Stays 0 unless a statement matches, which is the answer when none does.
  stno = 0;
  // The leading words, each as (start, end) in leading.
  std::vector<std::string_view> words;
  // The leading words are split once, before the search; KLGNWL giving found = 0 ends the list.
  for (i4 pos = 1;;) {
    i4 found = 0, start = 0, end = 0;
    KLGNWL(leading, pos, found, start, end, err);
    if (err.is_error()) {
      PERET("CMGNCK");
      return;
    }
    if (found == 0) break;
    words.push_back(leading.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1)));
    pos = end + 1;
  }
  const i4 last = std::min<i4>(numcm, static_cast<i4>(std::min(cmst.size(), cmen.size())));
  for (i4 n = 1; n <= last; ++n) {
    // A start at or below 0 marks a statement already taken, so it is skipped without reading its
    // text.
    if (cmst[static_cast<std::size_t>(n - 1)] <= 0) continue;
    std::string_view stmt;
    if (!statement_text(n, mmcmch, cmch, mmcm, cmst, cmen, stmt, err)) {
      PERETM("CMGNCK", err);
      return;
    }
    bool all = true;
    i4 start = 0, end = 0;
    // Compares word w+1 of the statement with leading word w, case ignored but lengths exact, and
    // stops at the first mismatch or missing word. A statement with more words than the leading
    // ones can still match. An empty leading text matches the first untaken statement.
    for (std::size_t w = 0; w < words.size() && all; ++w) {
      bool found = false;
      CMSUBW(stmt, static_cast<i4>(w + 1), found, start, end, err);
      if (err.is_error()) {
        PERET("CMGNCK");
        return;
      }
      bool equal = false;
      if (found) {
        ICCHEQ(stmt.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1)), words[w],
               equal, err);
        if (err.is_error()) {
          PERET("CMGNCK");
          return;
        }
      }
      all = equal;
    }
    if (all) {
      // Negating the start is the taken mark: later searches skip the statement while
      // statement_text still reads it through the absolute value.
      cmst[static_cast<std::size_t>(n - 1)] = -cmst[static_cast<std::size_t>(n - 1)];
      stno = n;
      return;
    }
  }
}

void CMGNWC(Chars word, i4 n, i4 p, i4& next, i4 k, i4 mmcmch, std::span<const char> cmch, i4 mmcm,
            std::span<const i4> cmst, std::span<const i4> cmen, Chars err) {
  std::string_view stmt;
  if (!statement_text(n, mmcmch, cmch, mmcm, cmst, cmen, stmt, err)) {
    PERETM("CMGNWC", err);
    return;
  }
  bool found = false;
  i4 first = 0, last = 0;
  if (!statement_word(stmt, p, k, found, first, last, err)) {
    PERET("CMGNWC");
    return;
  }
  if (!found) {
    KLPGER(0, err);
    err = "E-Word not found";
    PERETM("CMGNWC", err);
    return;
  }
  word = stmt.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  // next is a statement position one past the word, ready to be passed back as p for the following
  // word.
  next = last + 1;
}

void CMEXWD(std::string_view expected, i4 p, i4& next, i4 k, i4 mmcm, i4 n, std::span<const i4> cmst,
            std::span<const i4> cmen, i4 mmcmch, std::span<const char> cmch, Chars err) {
  Text<1024> word;
  CMGNWC(word, n, p, next, k, mmcmch, cmch, mmcm, cmst, cmen, err);
  if (err.is_error()) {
    PERET("CMEXWD");
    return;
  }
  bool equal = false;
  // ICCEQ2 ignores case and trailing blanks, so "Yes" passes for an expected "yes".
  ICCEQ2(word.view(), expected, equal, err);
  if (err.is_error()) {
    PERET("CMEXWD");
    return;
  }
  if (equal) return;
  // Point at the word found in place of the expected one.
  i4 at = 0;
  // CMGNWC has already found this word, so the marker lands on the word read in place of the
  // expected one.
  if (!word_place(n, p, k, mmcmch, cmch, mmcm, cmst, cmen, at, err)) {
    PERET("CMEXWD");
    return;
  }
  // The statement is shown with its marker before the message is written, and the final error text
  // is set only when both outputs succeeded.
  CMSEP("sm", mmcm, n, cmst, cmen, mmcmch, at, cmch, err);
  if (!err.is_error()) KLTO2(" Expected '%t' but found '%t'.", R"(\x)", expected, word.view(), 0, 0, err);
  if (err.is_error()) {
    PERET("CMEXWD");
    return;
  }
  err = "E-Error in Command file statement";
  PERETM("CMEXWD", err);
}

namespace {

// CMPSC, also giving the number of the statement parsed (0 when none was).
void parse_answer(std::string_view leading, std::string_view exval, i4 w, bool& found, Chars cans, i4& ians,
                  float& rans, i4& answered, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<i4> cmst,
                  std::span<const i4> cmen, i4 numcm, Chars err) {
  answered = 0;
  cans = " ";
  ians = -1;
  rans = -1.0f;
  found = false;
  // Each pass takes the next untaken statement with the leading words. The loop ends when CMGNCK
  // gives 0, so a lone statement costs two passes. A second matching statement is refused, with a
  // marker at its start.
  while (true) {
    i4 stno = 0;
    CMGNCK(leading, stno, mmcmch, cmch, mmcm, cmst, cmen, numcm, err);
    if (err.is_error()) return void(PERET("CMPSC "));
    if (stno == 0) return;
    // The statement's CMCH start, used to place markers; read as an absolute value because the
    // statement is now taken.
    const i4 start = std::abs(cmst[static_cast<std::size_t>(stno - 1)]);
    if (found) {
      CMSEP("sm", mmcm, stno, cmst, cmen, mmcmch, start, cmch, err);
      if (!err.is_error())
        KLTO2(R"(\%\% Found more than one command beginning with \n '%t')", R"(\n This should not happen.)", leading,
              " ", 0, 0, err);
      if (err.is_error()) return void(PERET("CMPSC "));
      err = "E-Repeated command not allowed here";
      PERETM("CMPSC ", err);
      return;
    }
    found = true;
    Text<1024> word;
    i4 next = 0;
    // k = w-1 asks for word w counted from the first character; a statement with fewer than w
    // words fails inside CMGNWC with "Word not found".
    CMGNWC(word, stno, 1, next, w - 1, mmcmch, cmch, mmcm, cmst, cmen, err);
    if (err.is_error()) return void(PERET("CMPSC "));
    // Recorded before the answer is checked, so CMPSOC can point at a refused answer in this
    // statement.
    answered = stno;

    std::string_view message;
    std::string_view refused;
    bool isnum = false;
    if (text_eq(exval, "c")) {
      // A ";" in the answer's place means the statement ended before an answer was given.
      if (word == ";") {
        message = R"(Expected word after \b"%t".)";
        refused = "E-Expected word in Command file statement";
      } else {
        cans = word.view();
      }
    } else if (text_eq(exval, "i")) {
      // KLCTIP reads unsigned digits only, so "-3" is refused here as no integer.
      KLCTIP(word.view(), isnum, ians, err);
      if (err.is_error()) return void(PERET("CMPSC "));
      if (!isnum) {
        ians = -1;
        message = R"(Expected integer after \b"%t".)";
        refused = "E-Expected integer in Command file statement";
      }
    } else if (text_eq(exval, "r")) {
      KLCHTR(word.view(), isnum, rans, err);
      if (err.is_error()) return void(PERET("CMPSC "));
      if (!isnum) {
        rans = -1.0f;
        message = R"(Expected real number after \b"%t".)";
        refused = "E-Expected real number in Command file statement";
      }
    } else {
      KLPGER(0, err);
      err = "E-Unexpected EXVAL";
      PERETM("CMPSC ", err);
      return;
    }
    if (!refused.empty()) {
      // The marker goes one past the leading text and a blank: with the statement at CMCH 10 and
      // leading "log file" (8 characters), position 19, where the answer starts when the words are
      // written with single blanks.
      CMSEP("sm", mmcm, stno, cmst, cmen, mmcmch, start + static_cast<i4>(leading.size()) + 1, cmch, err);
      if (!err.is_error()) KLTO1(message, leading, 0, err);
      if (err.is_error()) return void(PERET("CMPSC "));
      err = refused;
      PERETM("CMPSC ", err);
      return;
    }
    // Word w+1 must be the closing ";": with w 3, "LOG FILE x y ;" is refused at "y".
    CMEXWD(";", 1, next, w, mmcm, stno, cmst, cmen, mmcmch, cmch, err);
    if (err.is_error()) return void(PERET("CMPSC "));
  }
}

// The letters as a list for a message: "'y' or 'n'", "'y', 'w' or 'n'".
std::string letter_list(std::string_view letters) {
  std::string list;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    // A comma between letters and " or " before the last; a single letter gives just "'y'".
    if (i > 0) list += i + 1 == letters.size() ? " or " : ", ";
    list.append("'").append(1, letters[i]).append("'");
  }
  return list;
}

}  // namespace

void CMPSC(std::string_view leading, std::string_view exval, i4 w, bool& found, Chars cans, i4& ians, float& rans,
           i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<i4> cmst, std::span<const i4> cmen, i4 numcm,
           Chars err) {
  i4 answered = 0;
  parse_answer(leading, exval, w, found, cans, ians, rans, answered, mmcmch, cmch, mmcm, cmst, cmen, numcm, err);
}

void CMPSOC(std::string_view leading, i4 w, std::string_view allowed, bool& found, Chars letter, i4 mmcmch,
            std::span<const char> cmch, i4 mmcm, std::span<i4> cmst, std::span<const i4> cmen, i4 numcm, Chars err) {
  Text<1024> answer;
  i4 ians = 0;
  float rans = 0.0f;
  i4 answered = 0;
  // The answer is read as a word and then checked against the letters.
  parse_answer(leading, "c", w, found, answer, ians, rans, answered, mmcmch, cmch, mmcm, cmst, cmen, numcm, err);
  if (err.is_error()) return void(PERET("CMPSOC"));
  if (!found) return;
  // Letters are tried in the order given. The first one equal to the answer's first character, in
  // either case, wins and is returned as written in allowed, so "Yes" with allowed "yn" gives "y".
  for (const char a : allowed) {
    Text<1> swapped;
    CHCS1(std::string_view(&a, 1), swapped, err);
    if (err.is_error()) return void(PERET("CMPSOC"));
    if (answer[0] == a || answer[0] == swapped[0]) {
      letter = std::string_view(&a, 1);
      return;
    }
  }
  // An answer the statement does not allow: shown at the answer word, with
  // the letters an answer may begin with.
  i4 at = 0;
  // When word_place fails, err is already set, CMSEP is skipped and the failure goes up below.
  if (word_place(answered, 1, w - 1, mmcmch, cmch, mmcm, cmst, cmen, at, err))
    CMSEP("sm", mmcm, answered, cmst, cmen, mmcmch, at, cmch, err);
  if (!err.is_error())
    KLTO2(" Expected an answer beginning with %t but found '%t'.", R"(\x)", letter_list(allowed),
          trimmed(answer.view()), 0, 0, err);
  if (err.is_error()) return void(PERET("CMPSOC"));
  err = "E-No match";
  PERETM("CMPSOC", err);
}

void CMPYN(std::string_view leading, bool& flag, std::string_view yes_text, std::string_view no_text, i4 mmcmch,
           std::span<const char> cmch, i4 mmcm, std::span<i4> cmst, std::span<const i4> cmen, i4 numcm, Chars err) {
  // Counts blanks, so the leading words are taken as single-blank separated: "echo all" counts 2
  // and the answer is word 4, after word 3 (the "=", which is not checked).
  const i4 words = 1 + static_cast<i4>(std::count(leading.begin(), leading.end(), ' '));
  bool found = false;
  Text<1> letter;
  CMPSOC(leading, words + 2, "yn", found, letter, mmcmch, cmch, mmcm, cmst, cmen, numcm, err);
  if (err.is_error()) return void(PERET("CMPYN "));
  if (!found) return;
  if (letter[0] == 'y') {
    flag = true;
    KLTO1(R"(\n (%t.))", yes_text, 0, err);
  } else if (letter[0] == 'n') {
    flag = false;
    // A blank no_text is replaced by "Not " and yes_text with its first letter's case swapped:
    // "Echo all" gives "Not echo all".
    if (len_trim(no_text) > 0) {
      KLTO1(R"(\n (%t.))", no_text, 0, err);
    } else {
      std::string text = "Not " + std::string(yes_text);
      if (text.size() > 4) text[4] = text[4] == to_lower(text[4]) ? to_upper(text[4]) : to_lower(text[4]);
      KLTO1(R"(\n (%t.))", text, 0, err);
    }
  } else {
    KLPGER(0, err);
    err = "E-Unexpected CH";
    PERETM("CMPYN ", err);
    return;
  }
  // A failed echo is traced here, after the flag has already been set.
  if (err.is_error()) PERET("CMPYN ");
}

}  // namespace kel
