// The SET statement parser's own state, shared by the files of its topics:
// the statement head and the commit (set_statement.cpp), element lists and
// stem ranges (set_element_list.cpp), intertemporal elements and elements
// read from a file (set_intertemporal.cpp), and set expressions
// (set_expressions.cpp). Only QBSST uses it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "extra/lexer/lexer.h"
#include "extra/lexer/parse_errors.h"
#include "extra/parse/name_list.h"
#include "extra/parse/set_statement.h"

namespace kel::set_parse {

inline constexpr std::string_view kName = "QBSST";
// The most elements that a statement may give a set by naming them: its
// element list with its stem ranges, an intertemporal range of fixed ends,
// the names it forms from sets whose names are listed. Far above any real
// set, and well within what a run holds in 256 MB: 12 bytes a name in the
// element store, at most 32 more while the list is read.
inline constexpr i4 kMaxListedElements = 1000000;
std::string upper(std::string_view name);

class SetParser {
 public:
  SetParser(const QbsstArgs& a, Chars err);
  void run();

 private:
  // The token being looked at.
  struct Token {
    Text<1> cls;
    i4 pos = 0;
    Text<kTokenLength> text;
    i4 len = 0;
    char c() const { return cls[0]; }
    std::string_view value() const;
    bool symbol(std::string_view s) const { return c() == 'o' && value() == s; }
  };

  const QbsstArgs& a;
  Chars err;
  const i4 n;  // the candidate entry NUMST + 1
  std::size_t at(i4 i) const { return static_cast<std::size_t>(i); }

  i4 state = 1;
  Token t;
  bool readnext = true;
  bool done = false;    // the parse is over (also after an error text)
  bool traced = false;  // the trace line of QBSST is written

  // Statement head.
  bool qualifier_given = false, qualifier_accepted = false, info_given = false, maximum = false;

  // Element list.
  NameList elements;    // the names of this set so far (count k = elements.size())
  bool range = false;   // a "-" is pending
  ElementName previous; // the lower end of the next range
  i4 previous_len = 0;
  i4 dash_pos = 0;

  // Intertemporal element range.
  bool second_side = false, sides_both = false;
  i4 sign = 1;
  bool coef_given = false, int_given = false, minus_given = false;
  Text<6> first_stem;

  // Location clause of READ ELEMENTS FROM.
  i4 substate = 0;
  i4 location_file = 0;
  Text<4> location_header;

  // Set expression.
  i4 set2 = 0, set3 = 0;
  bool disjoint = false;

  // Reporting.
  bool word(std::string_view keyword);
  void syntax(i4 pos, const ParseMessage& m);
  void semantic(i4 pos, const ParseMessage& m);
  // The syntax error of a token the state does not accept, with its Expecting message; the parse ends.
  void unexpected();
  std::string_view expecting() const;
  void own_failure();  // the trace of a failure of QBSST itself
  void unexpected_state();

  // Element store: names of a set, and writing name k of the new set.
  void read_names(i4 set, NameList& list);
  void put_element(i4 k, std::string_view name);
  // The semantic error of a set of more than most elements.
  void too_many(i4 pos, i4 most);
  // Whether a size fits in 4 bytes; a semantic error at pos when not.
  bool fits(std::int64_t value, i4 pos);
  // Whether a set of count named elements stays within kMaxListedElements
  // and its names fit the store's numbering after those in use; a semantic
  // error at pos when not. Asked before any of the names is made.
  bool room_for(std::int64_t count, i4 pos);

  // States.
  void head();
  void name_checks();
  void size_value();
  void size_coefficient();
  void coefficient_checks(i4 k);
  void commit();

  void open_list();
  void list_name();
  void after_name();
  void expand_range(std::string_view upper_end, i4 upper_len);
  void report_repeats(std::string_view stem, std::int64_t d1, std::int64_t d2, std::size_t width);

  bool intertemporal_follows();
  void intertemporal();
  void bracket_coefficient();
  void end_intertemporal();
  void read_elements();

  bool condition_follows();
  void operand(i4& set);
  bool intertemporal_operand(i4 set) const;
  void intertemporal_refused();
  void expression();
  void operand_checks();
  void compute();
  i4 codes(char form) const;
  void equality();
  void implied_subset(i4 small, i4 big, std::string_view kind);
};

}  // namespace kel::set_parse
