/*
 * Runs the Display/Terminal/Text sub-menu: QGCXO1 draws the screen through QGDXO1, reads a
 * selection, and then redraws, passes a "?" request to QGHXO1, or sets one of the caller's
 * switches or page values and echoes a message. Width, length and decimals are read through
 * ask_value and echoed through with_number. The nine marks that QGDXO1 shows come from the
 * caller's six switches and its three changed flags. A failing call ends the menu with a trace
 * entry under kName.
 */
#include "run/options/display_options.h"

#include <array>
#include <string>

#include "run/options/selection.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGCXO1";

// The nine options in screen order, with their screen texts.
constexpr std::array<std::string_view, 9> kScreenCodes = {"DWS", "TWC", "DPW", "DPL", "DDC",
                                                          "DPN", "D1C", "DOI", "NEL"};
// Indexed together with kScreenCodes and QGDXO1's on array, so all three must keep one order. A
// new option needs an entry in each and a larger size in all three.
constexpr std::array<std::string_view, 9> kScreenTexts = {
    "Displays, terminal writes at all steps of a multi-step sim",
    "Terminal writes in column order",
    "Change page width of display file",
    "Change page length of display file",
    "Change number of figures after decimal point in displays",
    "New page in display files only if needed",
    "In display files, show 1-dimensional array as a column",
    R"(In display files, omit "identical" row messages)",
    "No element labels on ROW_ORDER or COL_ORDER text files",
};

// A message of fixed text followed by a number's digits.
void with_number(Chars message, std::string_view text, i4 value, Chars err) {
  // The text fills message first, and KLPITC then writes the digits into the sub-range that starts
  // just after the text. For example, "Display page width changed to " is 30 characters, so with
  // 120 the digits start at position 31. The longest text used here has 63 characters, which
  // leaves 7 places of the 70-character message for digits.
  message = text;
  i4 used = 0;
  KLPITC(value, message.sub(text.size() + 1, message.size()), used, err);
}

// Asks for a new value: the prompt, the current value, then an integer
// from low to high (high < low: no upper bound).
void ask_value(std::string_view prompt, std::string_view text, i4 current, i4 low, i4 high, i4& value, Chars err) {
  // The ddc prompt carries its second line in text through its own %s, and the second format shows
  // current through %i. A failure here returns before any value is read.
  KLTO2(prompt, R"(\n  (Current value is %i.))", text, " ", current, 0, err);
  if (err.is_error()) return;
  // When high >= low, the value must lie in [low, high]: 70 to 200 for dpw, 0 to 10 for ddc. dpl
  // passes high 0, which is below its low of 20, so only the lower bound of 20 applies, through
  // KLINIM.
  if (high >= low) {
    KLBET(low, high, value, err);
  } else {
    KLINIM(value, low, err);
  }
}

}  // namespace

void QGDXO1(bool dws, bool twc, bool dpw_changed, bool dpl_changed, bool ddc_changed, bool dpn, bool d1c, bool doi,
            bool nel, Chars err) {
  // Same order as kScreenCodes. For DPW, DPL and DDC the mark only shows that the value was
  // changed from its default, not the value itself.
  const std::array<bool, 9> on = {dws, twc, dpw_changed, dpl_changed, ddc_changed, dpn, d1c, doi, nel};
  KLTO2(R"(\n\n %s%s)", R"(\x)", std::string(49, '+'), std::string(11, '+'), 0, 0, err);
  if (!err.is_error())
    KLTO2(R"(\n\n%s%s OPTIONS)", R"(\x)", std::string(14, ' '), "DISPLAY/TERMINAL/TEXT FILE", 0, 0, err);
  if (!err.is_error()) KLTO1(R"(%s ( --> indicates those in effect )\n\n)", std::string(13, ' '), 0, err);
  // The loop and each later write stop at the first error, so a failed write ends the screen with
  // one trace entry at the end.
  for (std::size_t i = 0; i < on.size() && !err.is_error(); ++i) {
    // The line is the marker or three blanks, a blank, the code, a blank and the text. The
    // longest, DWS's, is 3+1+3+1+58 = 66 characters, which fits Text<79>.
    const Text<79> line(std::string(on[i] ? "-->" : "   ") + " " + std::string(kScreenCodes[i]) + " " +
                        std::string(kScreenTexts[i]));
    KLTO1("%t", line.view(), 0, err);
  }
  if (!err.is_error())
    KLTO1(R"(\n  Select an option   :  <opt>%s)", "      Deselect an option      : -<opt>", 0, err);
  if (!err.is_error()) KLTO1("  Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, err);
  if (!err.is_error())
    KLTO1("  Redisplay options  : /     %s", "      Return to other Options : Carriage return", 0, err);
  if (err.is_error()) PERET("QGDCO1");
}

void QGCXO1(bool batch, std::string_view sti, bool& dws, bool& twc, bool& dpl_changed, i4& page_length,
            i4 default_length, bool& dpw_changed, i4& page_width, i4 default_width, bool& ddc_changed,
            i4& decimals, i4 default_decimals, bool& dpn, bool& d1c, bool& doi, bool& nel, Chars err) {
  Text<70> selection;
  Text<70> message;
  bool redraw = true;
  // redraw starts true, so the screen is drawn before the first prompt; after that it is drawn
  // again only after a Redraw selection. Help and echoes leave the screen as it is.
  while (true) {
    if (redraw) {
      QGDXO1(dws, twc, dpw_changed, dpl_changed, ddc_changed, dpn, d1c, doi, nel, err);
      if (err.is_error()) return void(PERET(kName));
      redraw = false;
    }
    read_selection(R"(\nYour selection >)", selection, err);
    if (err.is_error()) return void(PERET(kName));

    const SelectionKind kind = selection_kind(selection.view());
    if (kind == SelectionKind::End) return;
    if (kind == SelectionKind::Redraw) {
      redraw = true;
      continue;
    }
    if (kind == SelectionKind::Help) {
      Text<3> word;
      QGHXO1(selection.sub(2, 70), 3, word, err);
      if (err.is_error()) return void(PERET(kName));
      continue;
    }
    const bool off = kind == SelectionKind::Deselect;
    const Text<3> code = option_code(selection.view());
    const std::string_view c = code.view();
    i4 value = 0;
    if (c == "dws") {
      dws = !off;
      message = off ? "Not doing displays and terminal writes at all steps"
                    : "Doing displays and terminal writes at all steps";
    } else if (c == "twc") {
      twc = !off;
      message = off ? "Terminal writes will be in row order" : "Terminal writes will be in column order";
    } else if (c == "dpw" && off) {
      page_width = default_width;
      dpw_changed = false;
      with_number(message, "Resetting display page width to its default value of ", default_width, err);
    } else if (c == "dpw") {
      // The value is stored only after ask_value succeeds, so on an input error page_width and
      // dpw_changed keep their old values.
      ask_value(R"(\n Please enter new page width (between 70 and 200).)", " ", page_width, 70, 200, value, err);
      if (err.is_error()) return void(PERET(kName));
      page_width = value;
      dpw_changed = true;
      with_number(message, "Display page width changed to ", value, err);
    } else if (c == "dpl" && off) {
      page_length = default_length;
      dpl_changed = false;
      with_number(message, "Resetting display page length to its default value of ", default_length, err);
    } else if (c == "dpl") {
      ask_value(R"(\n Please enter new page length (at least 20).)", " ", page_length, 20, 0, value, err);
      if (err.is_error()) return void(PERET(kName));
      page_length = value;
      dpl_changed = true;
      with_number(message, "Display page length changed to ", value, err);
    } else if (c == "ddc" && off) {
      decimals = default_decimals;
      ddc_changed = false;
      with_number(message, "Resetting number of figures after decimal point in displays to ", default_decimals,
                  err);
    } else if (c == "ddc") {
      ask_value(R"(\n Please enter number of figures after the %s)", "decimal place (between 0 and 10).", decimals, 0,
                10, value, err);
      if (err.is_error()) return void(PERET(kName));
      decimals = value;
      ddc_changed = true;
      with_number(message, "Resetting number of figures after decimal point indisplays to ", value, err);
    } else if (c == "dpn") {
      dpn = !off;
      message = off ? "Each coefficient displayed will start on a new page"
                    : "Will start a new page on display file only when needed";
    } else if (c == "d1c") {
      d1c = !off;
      message = off ? "Any one dimensional array will be displayed as a row"
                    : "Any one dimensional array will be displayed as a column";
    } else if (c == "doi") {
      doi = !off;
      message = off ? R"("Identical" messages will be given in displays)"
                    : R"("Identical" messages will be not be given in displays)";
    } else if (c == "nel") {
      nel = !off;
      message = off ? "Element labels will be written onROW_ORDER or COL_ORDER text files."
                    : "Element labels will be not written onROW_ORDER or COL_ORDER text files";
    } else {
      // An unknown code is fatal unless the run is interactive with no stored input. Only sti "n"
      // with batch false lets the user try again; any other case sets err, traces it and returns.
      KLTO(R"(\n Invalid option code)", err);
      if (err.is_error()) return void(PERET(kName));
      if (!text_eq(sti, "n") || batch) {
        err = "E-Unexpected input in non-recovery mode";
        PERETM(kName, err);
        return;
      }
      continue;
    }
    // Reached after every valid option. A with_number failure is caught here, because its err is
    // first tested at this point.
    if (!err.is_error()) KLTO1("%t", message.view(), 0, err);
    if (err.is_error()) return void(PERET(kName));
  }
}

}  // namespace kel
