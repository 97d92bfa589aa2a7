/*
 * Readers of one statement's answer over the stored Command file, each passing the six store
 * fields in order to a CMP routine. read_number and read_word wrap the general answer reader so
 * the caller's value changes only when the statement is found without error. read_signed_integer
 * looks at the answer first and chooses between the integer reader and the word reader.
 */
#include "run/command_file/statement_store.h"

#include "services/command_file.h"
#include "services/command_statements.h"
#include "services/conversions.h"

namespace kel {

StatementStore klcm_store() {
  return StatementStore{KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, KLCM.NUMCM};
}

void read_yes_no(const StatementStore& st, std::string_view leading, bool& flag, std::string_view yes_text,
                 std::string_view no_text, Chars err) {
  CMPYN(leading, flag, yes_text, no_text, st.MMCMCH, st.CMCH, st.MMCM, st.CMST, st.CMEN, st.NUMCM, err);
}

void read_no_yes(const StatementStore& st, std::string_view leading, bool& opposite, std::string_view yes_text,
                 std::string_view no_text, Chars err) {
  // The opposite is passed in as the current answer, so an absent statement leaves it unchanged:
  // opposite true goes in as answer false and comes back true.
  bool answer = !opposite;
  read_yes_no(st, leading, answer, yes_text, no_text, err);
  opposite = !answer;
}

void read_letter(const StatementStore& st, std::string_view leading, i4 w, std::string_view allowed, bool& found,
                 Chars letter, Chars err) {
  CMPSOC(leading, w, allowed, found, letter, st.MMCMCH, st.CMCH, st.MMCM, st.CMST, st.CMEN, st.NUMCM, err);
}

namespace {

void read_answer(const StatementStore& st, std::string_view leading, std::string_view kind, i4 w, bool& found,
                 Chars word, i4& ivalue, float& rvalue, Chars err) {
  CMPSC(leading, kind, w, found, word, ivalue, rvalue, st.MMCMCH, st.CMCH, st.MMCM, st.CMST, st.CMEN, st.NUMCM,
        err);
}

// An integer or real answer into ivalue or rvalue, each changed only when found.
void read_number(const StatementStore& st, std::string_view leading, std::string_view kind, i4 w, bool& found,
                 i4& ivalue, float& rvalue, Chars err) {
  Text<1> answer;
  i4 i = 0;
  float r = 0.0f;
  read_answer(st, leading, kind, w, found, answer, i, r, err);
  // On absence or error the caller's value stays unchanged and the scratch i and r are dropped.
  if (!found || err.is_error()) return;
  if (kind == "i") ivalue = i;
  else rvalue = r;
}

}  // namespace

void read_word(const StatementStore& st, std::string_view leading, i4 w, bool& found, Chars word, Chars err) {
  Text<512> answer;
  i4 ivalue = 0;
  float rvalue = 0.0f;
  read_answer(st, leading, "c", w, found, answer, ivalue, rvalue, err);
  if (found && !err.is_error()) word = answer.view();
}

void read_integer(const StatementStore& st, std::string_view leading, i4 w, bool& found, i4& value, Chars err) {
  float unused = 0.0f;
  read_number(st, leading, "i", w, found, value, unused, err);
}

void read_signed_integer(const StatementStore& st, std::string_view leading, i4 w, bool& found, i4& value,
                         Chars err) {
  // Look at the answer of the first such statement, leaving it untaken.
  Text<20> word;
  bool negative = false;
  i4 v = 0;
  const i4 n = take_statement(st, leading, err);
  if (err.is_error()) return;
  if (n != 0) {
    // Negating the start again marks the statement untaken, so the read_integer or read_word call
    // below finds this same statement.
    i4& start = st.CMST[static_cast<std::size_t>(n - 1)];
    start = -start;
    i4 next = 0;
    CMGNWC(word, n, 1, next, w - 1, st.MMCMCH, st.CMCH, st.MMCM, st.CMST, st.CMEN, err);
    if (err.is_error()) return;
    // Only an answer beginning with a minus sign is converted here, and that conversion sets
    // negative and v.
    if (word[0] == '-') KLCTAI(trimmed(word.view()), negative, v, err);
  }
  if (!negative) {
    read_integer(st, leading, w, found, value, err);
    return;
  }
  // The word reader takes the statement; v, converted above, replaces value only when the
  // statement is found without error.
  read_word(st, leading, w, found, word, err);
  if (found && !err.is_error()) value = v;
}

void read_real(const StatementStore& st, std::string_view leading, i4 w, bool& found, float& value, Chars err) {
  i4 unused = 0;
  read_number(st, leading, "r", w, found, unused, value, err);
}

i4 take_statement(const StatementStore& st, std::string_view leading, Chars err) {
  i4 n = 0;
  CMGNCK(leading, n, st.MMCMCH, st.CMCH, st.MMCM, st.CMST, st.CMEN, st.NUMCM, err);
  return n;
}

}  // namespace kel
