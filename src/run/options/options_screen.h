// The options screen of the generated program: the basic options' top part,
// fourteen lines of program options with "-->" before each option in effect,
// and the basic options' bottom part.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The settings the screen shows, in the order of QGDOP's arguments 1 to 30.
struct QgdopArgs {
  std::string_view caller;     // 1  "qg"
  std::string_view eaa;        // 2  EAA letter
  i4 required_figures;         // 3
  bool keep_zeros_step1;       // 4
  bool kz2;                    // 5
  bool use_cmf;                // 6
  bool cpu;                    // 7
  bool svx;                    // 8
  bool neq;                    // 9
  bool nds;                    // 10
  bool nwr;                    // 11
  bool nud;                    // 12
  bool reuse_pivots;           // 13
  bool refinement;             // 14
  bool batch;                  // 15
  bool brief;                  // 16
  std::string_view sti;        // 17 STI letter
  bool sif;                    // 18
  bool log;                    // 19
  bool nsm;                    // 20
  bool nwe;                    // 21
  bool ssi;                    // 22
  bool nax;                    // 23
  bool unused24;               // 24 not read
  bool unused25;               // 25 not read
  bool m28;                    // 26
  bool nwt;                    // 27
  bool nas;                    // 28
  bool sui;                    // 29
  bool check_changed;          // 30 a check-on-read code was chosen
};

// Draws the options screen (argument 31 is err).
void QGDOP(const QgdopArgs& a, Chars err);

}  // namespace kel
