/*
 * Answers help requests from the Display/Terminal/Text sub-menu. KLIBOP turns the request into a
 * code and an all flag, and a single code outside kCodes gets a one-line reply. Otherwise the
 * selected help blocks are laid out on one page buffer and written by show_help_block. When all is
 * nonzero, every block is shown in kBlocks order until the pager's answer sets stop.
 */
#include <algorithm>
#include <array>

#include "run/options/display_options.h"
#include "run/options/help_blocks.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "services/options_help.h"

namespace kel {

namespace {

// The codes that have help, in the order they are looked for.
constexpr std::array<std::string_view, 9> kCodes = {"dws", "twc", "dpw", "dpl", "ddc", "dpn", "d1c", "doi", "nel"};

// Each block's codes list holds its lower-case selection code. The ranges in these texts (70 to
// 200 here, at least 20 and 0 to 10 below) repeat the limits that QGCXO1 passes to ask_value, so a
// change to one must be copied to the other.
const HelpBlock kDpw = {{"dpw"}, "DPW", "Change page width of display file",
    {" Option DPW allows you to change the page width in DISPLAY files.",
     "",
     " Page width can vary from 70 to 200 characters."}};

const HelpBlock kDpl = {{"dpl"}, "DPL", "Change page length of display file",
    {" Option DPL allows you to change the page length in DISPLAY files.",
     "",
     " Page length can be greater than or equal to 20 lines."}};

const HelpBlock kDdc = {{"ddc"}, "DDC", "Change number of figures after decimal point in displays",
    {" Option DDC allows you to change the number of figures",
     "  after the decimal point in DISPLAY files.",
     "",
     " The number of figures after the decimal point can be",
     "  between 0 and 10."}};

const HelpBlock kDws = {{"dws"}, "DWS", "Do displays and terminal writes at all steps",
    {" The default is to carry out DISPLAY and WRITE statements",
     " to the terminal only at the first step, but not at",
     " subsequent steps of a multistep simulation.",
     "",
     " Option DWS allows these displays and terminal writes at all",
     " steps.",
     "",
     " Used in conjunction with a LOG file, this can be useful to",
     " trace values of a coefficient during the steps of the",
     " simulation.",
     ""}};

const HelpBlock kTwc = {{"twc"}, "TWC", "Terminal writes in column order",
    {" Option TWC selects column order for arrays written to",
     " the terminal instead of the  default which is row order.",
     "",
     " Column order is the same as col_order as described",
     " in Chapter 6 of KLD-4."}};

const HelpBlock kDpn = {{"dpn"}, "DPN", "New page in display files only if needed",
    {" By default, option DPN is selected.",
     " This means that a page break in inserted in the",
     " Display file only when needed.",
     "",
     " If you want a new page begun each time a different",
     " coefficient is displayed, remove option DPN by",
     R"( entering "-DPN" at the options screen.)",
     "",
     " [The default changed with Release 7.0.",
     "  Before Release 7.0, DPN was not the default.]"}};

const HelpBlock kD1c = {{"d1c"}, "D1C", "In display files, show 1-dimensional array as a column",
    {" By default, a 1-dimensional array is shown as a row",
     " (that is, across the page) on display files.",
     "",
     " If option D1C is selected, these are shown as columns",
     " (that is, down the page).",
     ""}};

const HelpBlock kDoi = {{"doi"}, "DOI", R"(In display files, omit "identical" row messages)",
    {" By default, if two or more rows in a displayed matrix are",
     " equal, the entries in the second and subsequent rows are",
     R"( not shown but a message indicating how many "identical" rows)",
     " is given.",
     " If option DOI is selected, all values are shown and these",
     R"(  "identical" rows messages are suppressed.)"}};

const HelpBlock kNel = {{"nel"}, "NEL", "No element labels on ROW_ORDER or COL_ORDER text files",
    {" Normally writes to ROW_ORDER and COL_ORDER text files",
     "  show element names or numbers to indicate the position in",
     "  the array of each number.",
     " (Element names are used if available, otherwise numbers are given.)",
     "",
     " If you select option NEL, the element names or numbers are",
     " omitted.",
     " This option only affects ROW_ORDER and COL_ORDER output."}};

// Help blocks in the order "??" shows them.
const std::array<const HelpBlock*, 9> kBlocks = {&kDpw, &kDpl, &kDdc, &kDws, &kTwc, &kDpn, &kD1c, &kDoi, &kNel};

}  // namespace

void QGHXO1(Chars request, i4 maxlen, Chars code, Chars err) {
  static CharArray page(kHelpLineWidth, kHelpPageLines);
  i4 all = 0, basic = 0, stop = 0;
  KLIBOP(request, maxlen, code, basic, all, err);
  if (err.is_error()) return void(PERET("QGHXO1"));
  // A single-option request for a code not in kCodes gets one line and returns without showing a
  // block. text_eq compares the blank-padded three-character code.
  if (all == 0 &&
      std::none_of(kCodes.begin(), kCodes.end(), [&](std::string_view c) { return text_eq(code.view(), c); })) {
    KLTO1(" Either '%t' is not an option or help is not available yet.", code.view(), 0, err);
    return;
  }
  bool shown = false;
  for (const HelpBlock* block : kBlocks) {
    // When all is zero, only the selecting block is shown; show_help_block then sets stop to 1, so
    // the loop returns after that block. When all is nonzero, the blocks are shown in turn until
    // the pager sets stop nonzero.
    if (all == 0 && !selects(*block, code.view())) continue;
    show_help_block(*block, page, all, stop, err);
    if (err.is_error()) return void(PERET("QGHXO1"));
    shown = true;
    if (stop != 0) return;
  }
  // Reached only when no block was shown: a code that is in kCodes but that no block in kBlocks
  // selects.
  if (!shown) {
    KLTO1(" No help is available on option '%t' at present.", code.view(), 0, err);
    if (err.is_error()) PERET("QGHXO1");
  }
}

}  // namespace kel
