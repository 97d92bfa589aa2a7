// The options menu of one options step: the state the menu keeps to itself
// for the duration of the step, and the loop that draws the options screen
// and acts on the selections typed at "Your selection >".
#pragma once

#include "platform/fixed_text.h"
#include "run/options/options_step.h"

namespace kel {

struct OptionsMenuState {
  // Basic options, as the basic-options routines keep them (1/0).
  i4 batch = 0;
  i4 brief = 0;
  i4 sif = 0;
  i4 log = 0;
  i4 report = 0;
  Text<1> sti{"n"};  // "n" none, "u" Stored-input file, "a" incomplete one

  i4 default_width = 0;
  i4 default_length = 0;
  // Display/Terminal/Text options.
  bool dws = false;
  bool twc = false;
  bool dpw_changed = false;
  bool dpl_changed = false;
  bool ddc_changed = false;
  bool dpn = true;
  bool d1c = false;
  bool doi = false;
  bool nel = false;

  bool nwe = false;
  bool ssi = false;
  bool m28 = false;
  bool nax = false;
  bool check_changed = false;
  Text<512> new_aux_name;
  Text<4> default_check{"wynn"};
};

// Display decimals when the step starts and after "-ddc".
inline constexpr i4 kDefaultDecimals = 6;

// Runs the menu until an empty selection or until a Command file is opened.
void run_options_menu(const QgcopArgs& a, OptionsMenuState& m, Chars err);

}  // namespace kel
