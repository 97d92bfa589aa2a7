// The Command file: reading it whole against a table of prototype commands,
// and the store in memory that holds its statements.
//
// Each statement is kept in a normalised form: its words separated by one
// blank, a fixed prototype word replaced by the whole alternative it
// abbreviates (spelled as in the table), free words ("*", "...") as typed.
// The next statement begins right after the previous statement's ";".
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

// The Command file in memory. The main program sizes it (first both
// capacities 1, then the counts of the count-only read) and passes its
// fields to every Command-file routine.
struct KlcmModule {
  i4 MMCMCH = 0;            // capacity of CMCH (characters)
  i4 MMCM = 0;              // capacity of CMST and CMEN (statements)
  i4 NUMCM = 0;             // statements stored
  std::vector<i4> CMST;     // first position of each statement in CMCH; negative once taken
  std::vector<i4> CMEN;     // position of each statement's ";"
  std::vector<char> CMCH;   // the statements end to end, positions from 1
  bool allocated = false;   // the store is allocated (KLALCM)
  void reset();
};
extern KlcmModule KLCM;

// Reads the Command file on unit against the first nproto entries of protos.
// count_only: count statements (NUMCM) and characters (left in CMST(1)),
// storing nothing and reporting nothing; otherwise store every statement.
// allok is false when a statement does not match or the last is incomplete.
void CMRDF(i4 unit, i4 nproto, CharArrayRef protos, bool count_only, i4 mmcmch, std::string_view mmcmch_name,
           std::span<char> cmch, i4 mmcm, std::string_view mmcm_name, std::span<i4> cmst, std::span<i4> cmen,
           i4& numcm, bool& allok, Chars err);

// Matches one typed word against one prototype word ("*", "..." or
// alternatives joined by "|"); match receives the whole alternative.
void CMMAT(std::string_view typed, std::string_view proto, bool& matched, Chars match, i4& matchlen, Chars err);

// Start and end (1-based) of the n-th blank-separated word of text.
void CMSUBW(std::string_view text, i4 n, bool& found, i4& start, i4& end, Chars err);

}  // namespace kel
