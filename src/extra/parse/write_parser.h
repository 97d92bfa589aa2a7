// The state of one parse of a WRITE or DISPLAY statement: its head and
// object (write_statement.cpp), its destination and end (write_destination.cpp).
#pragma once

#include <array>

#include "extra/lexer/lexer.h"
#include "extra/lexer/parse_errors.h"
#include "extra/parse/argument_list.h"
#include "extra/parse/write_statement.h"

namespace kel {

inline constexpr i4 kStatementIndices = 7;  // MMINSK
inline constexpr std::string_view kAllSetsHeader = "xXaS";

class WriteParser {
 public:
  WriteParser(const QbsrwdArgs& a, Chars err) : a(a), r(a.res), err(err) {}
  void run();

 private:
  enum class Step { next, done };

  // The states.
  Step head();             // 1: quantifiers, then a qualifier's "(" or the object
  Step qualifier_word();   // 30
  Step qualifier_end();    // 31
  Step destination();      // 2
  Step statement_end();    // 7

  Step object();
  Step argument_list(i4 coefficient, std::string_view which);
  void coefficient_checks(i4 c);
  void clause_complete();
  bool gams_checks();
  void state_fault();

  // Helpers.
  bool failed();
  bool ok() { return err.is_error() ? failed() : true; }
  bool semantic(i4 pos, const ParseMessage& m);
  bool syntax(i4 pos, const ParseMessage& m);
  bool put(std::string_view type, i4 value, std::string_view chars = " ");
  void internal(std::string_view text);
  char form_of(i4 file) const;
  bool write_statement() const { return write; }

  const QbsrwdArgs& a;
  WriteDisplayResults& r;
  Chars err;

  bool write = false;
  std::string_view verb;
  int state = 1;
  bool readnext = true;
  bool qualifier_closed = false;
  char wrtype = 'c';        // 'c' a coefficient, 's' one set, 'S' all sets
  char mapping = 'i';       // 'c' BY_ELEMENTS
  i4 quantifiers = 0;
  bool info_given = false;
  bool warned = false;
  LexToken tok;

  // The object token: where it stands and the records it took.
  i4 object_pos = 0, object_records = 0;
  ArgumentList args;  // the object's argument list

  // The destination clause.
  i4 substate = 1;
  i4 file = 0;
  Text<4> header;
  Text<70> lname;

  // The statement's index table.
  i4 tpinsk = 0;
  std::array<i4, kStatementIndices> ids{}, sets{};
  CharArray names{12, kStatementIndices};
};

}  // namespace kel
