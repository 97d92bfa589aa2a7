// What QGSCRS keeps for the read, write or display statement in hand, and
// the branches that carry out reads and writes. Shared by the frame and its
// branches only.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/auxiliary/statement_records.h"
#include "engine/statements/statement_frame.h"
#include "platform/fixed_text.h"
#include "platform/memory.h"

namespace kel {

struct StatementInHand {
  // Kind record (a "wm" becomes a write with the mapping flag) and the records.
  bool read = false, write = false, display = false, mapping = false;
  i4 number = 0;
  MappingRecord map;
  DescriptionRecord d;
  Text<70> lname;
  bool nolname = false;
  bool nothing_stored = false;

  // The part: per argument the single element (0 the whole set), the set of
  // the statement's argument, the chain length, and the chains end to end
  // (map starts in SSMP less 1 for positive chains).
  std::array<i4, 7> ieint{}, argset{}, nssmap{};
  std::array<i4, kMaxChain> maplist{};

  // Part arrays, 7 arguments each.
  std::array<i4, 7> extent{}, start{}, count{}, elnum{}, size{};
  i4 value_count = 1;
  i4 pos = 1;   // in RCMEM / ICMEM
  i4 upos = 1;  // in UCMEM

  // Form and unit of the file actually used.
  char form = 'h';
  i4 unit = 0;       // text file or terminal (0)
  i4 hunit = 0;      // Header Array reading unit
  i4 lfno = 0;       // logical file
  i4 slot = 0;       // version slot of a write
  Text<4> header;
  bool termread = false;  // a read from the terminal (logical file -1)
  Text<1> logmode = "n";  // the log mode saved while reading at the terminal
  i4 logunit = 0;
  std::string_view letters = "nnnn";  // check-on-read letters of the call

  i4 n() const { return d.N; }
};

// The values of the coefficient's place seen as an array of the statement's
// 7 extents, from position pos of a memory; empty when it does not fit.
template <class T>
std::span<T> place_of(std::span<T> memory, i4 pos, const std::array<i4, 7>& extent) {
  std::int64_t need = 1;
  for (i4 e : extent) need = rt::size_product(need, e > 0 ? e : 1);
  if (pos < 1 || static_cast<std::int64_t>(pos - 1) + need > static_cast<std::int64_t>(memory.size())) return {};
  return memory.subspan(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(need));
}

// The real coefficient memory of the call: the coefficient's own storage
// when SSSCRS lends it, otherwise RCMEM.
std::span<float> real_memory(const QgscrsArgs& a);

// The coefficient's own sets (field 4), 0 beyond N.
std::array<i4, 7> coefficient_sets(const StatementInHand& s);
// A real array to or from a text file or the terminal ("v": the values in
// the real work array as a vector of the counts); a part of an integer
// array of 2 arguments goes through the integer work array. False after a
// failure (reported), including the outlet's success flag false.
bool real_text_transfer(const QgscrsArgs& a, StatementInHand& s, std::string_view action, bool vector,
                        std::span<float> values, const std::array<i4, 7>& sets, i4 recl, Chars err);
bool integer_text_transfer(const QgscrsArgs& a, StatementInHand& s, std::string_view action, bool part,
                           std::span<i4> values, i4 recl, Chars err);

// A fault of QGSCRS in what the statement's records say: a damaged Auxiliary
// file, or on the extra statement file the notice and the trace with the text.
void frame_internal_error(std::string_view text, Chars err);

// The log mode of a read at the terminal: the terminal and the log file
// while a Command file is in use without a Stored-input file (saved in the
// statement, put back after the read).
bool terminal_log_on(StatementInHand& s, Chars err);
bool terminal_log_back(const StatementInHand& s, Chars err);
// Whether the statement reads its values at the terminal.
inline bool at_terminal(const StatementInHand& s) { return s.read && s.form == 't' && s.unit == 0; }

// The read branches, once the frame has sized, positioned and echoed.
void read_statement(const QgscrsArgs& a, StatementInHand& s, Chars err);
// Reads outside the first pass of the first solution: updated values.
void later_pass_read(const QgscrsArgs& a, StatementInHand& s, Chars err);
// Where a read from the terminal finds its values in pass 1 (the scratch file
// of terminal reads when the preliminary pass stored them there).
void replay_terminal_read(StatementInHand& s, Chars err);

// Where the values of a real coefficient are: RCMEM from its position, the
// update values, or the coefficient work file through RCOW when it is not in
// memory. Empty, with err blank, when the place does not fit its memory.
std::span<float> real_values(const QgscrsArgs& a, const StatementInHand& s, Chars err);

// The write branches: the long name of a Header Array write, then the
// values to their writer. The skip tests are the frame's.
void write_long_name(const QgscrsArgs& a, StatementInHand& s, Chars err);
void write_statement(const QgscrsArgs& a, StatementInHand& s, Chars err);

// The display branch: the values of the coefficient or its part to QGDSP.
void display_statement(const QgscrsArgs& a, StatementInHand& s, Chars err);

}  // namespace kel
