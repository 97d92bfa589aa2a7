// The shared state of the extra-statement parsers: their switches and units
// (set by the translation before each statement), the lexer's read position
// with its saved copy and error counts, and the statement's no-error switch.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

// The parser's switches.
struct PflglBlock {
  bool SEMCHK = false;  // semantic checks are made (true for the whole translation)
  bool NOERRS = false;  // no extra statement has had an error so far
  bool LNMODE = false;  // the line-mode reader's switch; nothing sets it here
  void reset() { *this = PflglBlock(); }
};
extern PflglBlock PFLGL;

// The parser's units.
struct Units1Block {
  i4 INFUN = 0;  // the information file: every parse message goes to the terminal and here
  i4 TKUN = 0;   // the token list's file; 0: the list is held in memory
  i4 ELUN = 0;   // the element scratch file (one 12-character name a record)
  i4 CVEUN = 0;  // read only for statements that extra statements never are
  i4 CDUN = 0;   // the encoders' unit for generated code; never set here
  void reset() { *this = Units1Block(); }
};
extern Units1Block UNITS1;

// The number of subsets that existed before the current extra statement.
struct NssbfiBlock {
  i4 NSSBFI = 0;
  void reset() { *this = NssbfiBlock(); }
};
extern NssbfiBlock NSSBFI;

// The margins the set, subset and statement tables keep, beyond what the
// counted extra statements need, for the one-element sets of elements of
// run-time sets (a set, its subset relation and their two statement entries
// each), and what those sets have taken of them so far in the translation.
inline constexpr i4 kOneElementSets = 50;
inline constexpr i4 kOneElementSubsets = 50;
inline constexpr i4 kOneElementStatements = 100;
struct OneElementRoomBlock {
  i4 sets = 0;
  i4 subsets = 0;
  i4 statements = 0;
  void reset() { *this = OneElementRoomBlock(); }
};
extern OneElementRoomBlock ONEEL;

// Two switches the translation sets (true, false); nothing here reads them.
struct Dxl1Block {
  bool word1 = false;
  bool word2 = false;
  void reset() { *this = Dxl1Block(); }
};
extern Dxl1Block DXL1;

// The lexer's integers.
struct QbsdiBlock {
  i4 LINNUM = 0;  // current line (line mode)
  i4 RDCPOS = 0;  // read position: the index in CMCH of the last character read
  i4 LINLEN = 0;  // length of CURLIN (line mode)
  i4 SVLNUM = 0, SVCPOS = 0, SVLLEN = 0;  // the saved copies
  i4 NSEMER = 0;  // semantic errors reported
  i4 NSYNER = 0;  // syntax errors reported
  void reset() { *this = QbsdiBlock(); }
};
extern QbsdiBlock QBSDI;

// The lexer's lines (line mode only; never filled for extra statements).
struct QbsdcBlock {
  Text<80> CURLIN;
  Text<80> SVLIN;
  void reset() { *this = QbsdcBlock(); }
};
extern QbsdcBlock QBSDC;

// The lexer's logicals.
struct QbsdlBlock {
  bool RPSAVD = false;  // a read position is saved and not yet restored
  bool STMTOK = false;  // the current statement has had no error so far
  bool SYNTOK = false;  // cleared by every syntax error
  void reset() { *this = QbsdlBlock(); }
};
extern QbsdlBlock QBSDL;

// While true the SET parser refuses some forms; cleared before the extra
// statements and never set.
struct Qbsdl3Block {
  bool strict = false;
  void reset() { *this = Qbsdl3Block(); }
};
extern Qbsdl3Block QBSDL3;

// Every block above at its start values.
inline void reset_parser_blocks() {
  PFLGL.reset();
  UNITS1.reset();
  NSSBFI.reset();
  ONEEL.reset();
  DXL1.reset();
  QBSDI.reset();
  QBSDC.reset();
  QBSDL.reset();
  QBSDL3.reset();
}

}  // namespace kel
