/*
 * Looks up an arithmetic problem by its code and the kind of computation. It writes the problem's
 * message through the formatter and adds a line saying what was being computed. It then leaves the
 * problem's short error text in err. An unknown kind or code becomes an internal error that is
 * reported and traced instead. A failed message write keeps the formatter's own error.
 */
#include "engine/functions/formula_errors.h"

#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

struct Problem {
  i4 code;
  std::string_view message;
  std::string_view text;  // the message's "%s", when it has one
  std::string_view error;
};

// Codes 11 to 13 share message and error text with 21 to 23; only entries with a nonempty text
// fill the message's %s.
constexpr Problem kProblems[] = {
    {1, R"(\n \%\% Error writing to disk.  Is the disk full?\n)", "", "E=Write error"},
    {2, R"(\n \%\% Division by zero (when this is not allowed).)", "", "E-Division by zero"},
    {3, R"(\n \%\% Division of zero by zero when this is not allowed.)", "", "E-Unexpected division of zero by zero"},
    {4, R"(\n \%\% Division of a nonzero by zero when this is not allowed.)", "",
     "E-Unexpected division of nonzero by zero"},
    {11, R"(\n \%\% Zero raised to the power zero.)", "", "E-Zero raised to power zero"},
    {21, R"(\n \%\% Zero raised to the power zero.)", "", "E-Zero raised to power zero"},
    {12, R"(\n \%\% Zero raised to a negative power.)", "", "E-Zero raised to negative power"},
    {22, R"(\n \%\% Zero raised to a negative power.)", "", "E-Zero raised to negative power"},
    {13, R"(\n \%\% Negative number raised to the power zero.)", "", "E-Negative number raised to power zero"},
    {23, R"(\n \%\% Negative number raised to the power zero.)", "", "E-Negative number raised to power zero"},
    {14, R"(\n \%\% Negative number raised to %s.)", "non-integer power", "E-Negative raised to non-integer power"},
    {24, R"(\n \%\% Integer raised to negative power %s.)", "in an integer expression",
     "E-integer raised to negative power in int expression"},
    {31, R"(\n \%\% Attempt to take square root %s.)", "of a negative number", "E-square root of a negative number"},
    {32, R"(\n \%\% Attempt to take log %s.)", "of zero or of a negative number",
     "E-log of zero or of a negative number"},
};

// What was being computed, by kind; blank gives no phrase.
bool phrase_of(std::string_view kind, std::string_view& phrase) {
  struct Kind {
    std::string_view kind, phrase;
  };
  // The final empty kind gives an empty phrase, which later suppresses the "This occurred while
  // doing" line.
  static constexpr Kind kKinds[] = {
      {"fm", "a formula"}, {"eq", "a submatrix"}, {"bs", "a backsolve"}, {"ud", "an update"}, {"", ""}};
  for (const Kind& k : kKinds) {
    if (text_eq(kind, k.kind)) {
      phrase = k.phrase;
      return true;
    }
  }
  return false;
}

// err takes the text before KLPGER reports it and PERETM adds the QGIER trace line; callers return
// straight after.
void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM("QGIER", err);
}

}  // namespace

void QGIER(std::string_view kind, i4 code, Chars err) {
  std::string_view phrase;
  if (!phrase_of(kind, phrase)) return internal_error("E-Unexpected IGTYPE", err);
  const Problem* problem = nullptr;
  // The codes in kProblems are distinct, so at most one entry matches.
  for (const Problem& p : kProblems)
    if (p.code == code) problem = &p;
  if (problem == nullptr) return internal_error("E-Unexpected IER", err);

  // Messages without a %s go through KLTO; the others through KLTO1 with the table's text
  // substituted.
  if (problem->text.empty()) {
    KLTO(problem->message, err);
  } else {
    KLTO1(problem->message, problem->text, 0, err);
  }
  // When the message itself could not be written, the formatter's error is kept; code 1 returns
  // without adding the QGIER trace line.
  if (err.is_error()) {
    if (code != 1) PERET("QGIER");
    return;
  }
  // Code 1 never gets the phrase line. For example kind "fm" with code 2 writes the division
  // message, then "(This occurred while doing a formula.)", and leaves "E-Division by zero".
  if (!phrase.empty() && code != 1) {
    KLTO1(R"(   (This occurred while doing %s.)\n)", phrase, 0, err);
    if (err.is_error()) return PERET("QGIER");
  }
  err = problem->error;
}

}  // namespace kel
