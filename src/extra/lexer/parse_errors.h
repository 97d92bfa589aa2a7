// Reporting a fault in an extra statement: the statement is shown with a
// "?" under the fault and the kind of error, the statement and the run are
// marked as failed, and the caller then writes its own explanation lines to
// the terminal and the information file. Nothing here stops the parse.
#pragma once

#include <string_view>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

// A syntax error at position pos of CMCH: NOERRS, STMTOK and SYNTOK cleared,
// NSYNER raised. Outside the array mode the translator's reporter is asked.
void QBSSE2(i4 linnum, i4 pos, const StatementSource& src, Chars err);
// A semantic error (SEMCHK must be true): NOERRS and STMTOK cleared, NSEMER raised.
void QBSME2(i4 linnum, i4 pos, const StatementSource& src, Chars err);

// One explanation message: up to three template pieces with their values.
struct ParseMessage {
  std::string_view p1;
  std::string_view p2 = "\\x";
  std::string_view p3 = "\\x";
  std::string_view t1 = " ";
  std::string_view t2 = " ";
  std::string_view t3 = " ";
  i4 n1 = 0;
  i4 n2 = 0;
};

// The message to the terminal and the information file (or the given unit).
void explain(const ParseMessage& m, Chars err);
void explain_to(i4 unit, const ParseMessage& m, Chars err);
// QBSSE2 (or QBSME2) at pos, then the message.
void syntax_fault(i4 pos, const ParseMessage& m, const StatementSource& src, Chars err);
void semantic_fault(i4 pos, const ParseMessage& m, const StatementSource& src, Chars err);

// The internal-error notice to the terminal and to the information file.
void internal_notice(std::string_view err);
// err := text, the notice and the trace line of name: a fault no input can cause.
void internal_fault(std::string_view name, std::string_view text, Chars err);

}  // namespace kel
