// The stored Command file as the routines that act on its statements receive
// it: the six arguments MMCMCH, CMCH, MMCM, CMST, CMEN and NUMCM, in that
// order, and the readers of one statement's answer on top of them.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

struct StatementStore {
  i4 MMCMCH = 0;             // capacity of CMCH
  std::span<const char> CMCH;  // the statements end to end
  i4 MMCM = 0;               // capacity of CMST and CMEN
  std::span<i4> CMST;        // first position of each statement, negative once taken
  std::span<const i4> CMEN;  // last position of each statement
  i4 NUMCM = 0;              // statements stored
};

// The store held in the KLCM module.
StatementStore klcm_store();

// A yes-or-no statement (CMPYN): flag set and echoed when present.
void read_yes_no(const StatementStore& st, std::string_view leading, bool& flag, std::string_view yes_text,
                 std::string_view no_text, Chars err);
// As read_yes_no for a switch kept as the opposite of the answer.
void read_no_yes(const StatementStore& st, std::string_view leading, bool& opposite, std::string_view yes_text,
                 std::string_view no_text, Chars err);
// One allowed letter from answer word w (CMPSOC).
void read_letter(const StatementStore& st, std::string_view leading, i4 w, std::string_view allowed, bool& found,
                 Chars letter, Chars err);
// Answer word w as a word (CMPSC kind "c"), at most 512 characters. The
// readers of answers leave the value unchanged when the statement is absent.
void read_word(const StatementStore& st, std::string_view leading, i4 w, bool& found, Chars word, Chars err);
// Answer word w as an integer (CMPSC kind "i").
void read_integer(const StatementStore& st, std::string_view leading, i4 w, bool& found, i4& value, Chars err);
// Answer word w as an integer that may carry a minus sign: a negative answer
// is taken as the word and converted (the integer reader takes digits only),
// any other goes through read_integer.
void read_signed_integer(const StatementStore& st, std::string_view leading, i4 w, bool& found, i4& value,
                         Chars err);
// Answer word w as a real (CMPSC kind "r").
void read_real(const StatementStore& st, std::string_view leading, i4 w, bool& found, float& value, Chars err);
// The next untaken statement with the leading words, taken (CMGNCK); 0 when none.
i4 take_statement(const StatementStore& st, std::string_view leading, Chars err);

}  // namespace kel
