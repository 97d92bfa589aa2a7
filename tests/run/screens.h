// The options screens as the terminal shows them, built from their literal
// lines, with "-->" before the options named.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "terminal_text.h"

namespace kel::test {

using Marks = std::initializer_list<std::string_view>;

// A mark and its absence are both three characters wide, so the screen's columns line up either
// way.
inline std::string slot(Marks marked, std::string_view code) {
  return std::find(marked.begin(), marked.end(), code) != marked.end() ? "-->" : "   ";
}

// The options screen; marked holds screen codes ("NAX", "IZ1", "CR", and the
// basic options "BAT", "BPR", "LOG", "STI", "SIF", "ASI").
inline std::string main_screen(Marks m) {
  // both() places a mark before each of the two columns, while left() marks only the left one and
  // appends fixed right-hand text such as the Extra Options heading.
  const auto both = [&](std::string_view lc, std::string_view lt, std::string_view rc, std::string_view rt) {
    return "  " + slot(m, lc) + std::string(lt) + " " + slot(m, rc) + std::string(rt);
  };
  const auto left = [&](std::string_view lc, std::string_view lt, std::string_view right) {
    return "  " + slot(m, lc) + std::string(lt) + " " + std::string(right);
  };
  // Each label keeps its own leading and trailing blanks and must match the screen exactly; only
  // the marks vary between calls.
  return lines({"", "", " " + std::string(60, '+'), "", "", blanks(19) + "QUELT-GENERATED PROGRAM OPTIONS",
                blanks(13) + " ( --> indicates those in effect )", "",
                "  " + slot(m, "BAT") + " BAT Run in batch         " + " " + slot(m, "STI") +
                    " STI Take inputs from a Stored-input file",
                "  " + slot(m, "BPR") + " BPR Brief prompts        " + " " + slot(m, "SIF") +
                    " SIF Store inputs on a file",
                "  " + slot(m, "LOG") + " LOG Output to log file   " + " " + slot(m, "ASI") +
                    " ASI Add to incomplete Stored-input file",
                both("NAX", "   NAX Name ZIZ/T files   ", "CMF", " CMF Take inputs from a Command file"),
                both("EAA", " EAA Echo all activity    ", "SVX", "   SVX Select variables on XAC file (later)"),
                both("CPU", " CPU Report CPU times     ", "RQF", "   RQF Required figures agreement (extrap)"),
                both("NRP", " NRP Don't reuse pivots   ", "NIR", " NIR Don't do solution iterative refinement"),
                "  " + blanks(3) + blanks(7) + blanks(19) + " " + slot(m, "IZ1") +
                    " IZ1 Ignore zero coefficients in step 1",
                "  " + blanks(3) + blanks(7) + blanks(19) + " " + slot(m, "KZ2") +
                    " KZ2 Keep zero coefficients in steps 2,3 etc",
                both("NEQ", " NEQ Do no equations      ", "NWE", " NWE Don't warn how well equations solved"),
                both("NDS", " NDS Do no displays       ", "SSI", " SSI Several subintervals; extrap after each"),
                both("NWR", " NWR Do no writes         ", "M28", " M28 Use MA28 routines (rather than MA48)"),
                both("NAS", " NAS Do no assertions     ", "SUI", " SUI Save updated formula(initial) data"),
                left("NUD", " NUD Do no final updates  ", "           Extra Options Screen"),
                left("NSM", " NSM Don't do simulation  ", "           --------------------"),
                left("NWT", " NWT Use Newton's method  ", "   DTO Display, Terminal/Text write Options"),
                "  " + slot(m, "CR") + " CR  Check-on-read options ", "",
                " Select an option   :  <opt>      Deselect an option      : -<opt>",
                " Help for an option : ?<opt>      Help on all options     : ??",
                " Redisplay options  : /           Finish option selection : Carriage return", ""});
}

// The Display/Terminal/Text options screen.
inline std::string display_screen(Marks m) {
  // The display screen uses its own heading, indented 14 blanks, and one more blank line before
  // the options.
  std::string s = lines({"", "", " " + std::string(60, '+'), "", "", blanks(14) + "DISPLAY/TERMINAL/TEXT FILE OPTIONS",
                         blanks(13) + " ( --> indicates those in effect )", "", ""});
  // Options appear in this list's order, each as mark, blank, code, blank and text.
  for (const auto& [code, text] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"DWS", "Displays, terminal writes at all steps of a multi-step sim"},
           {"TWC", "Terminal writes in column order"},
           {"DPW", "Change page width of display file"},
           {"DPL", "Change page length of display file"},
           {"DDC", "Change number of figures after decimal point in displays"},
           {"DPN", "New page in display files only if needed"},
           {"D1C", "In display files, show 1-dimensional array as a column"},
           {"DOI", R"(In display files, omit "identical" row messages)"},
           {"NEL", "No element labels on ROW_ORDER or COL_ORDER text files"}})
    s += line(slot(m, code) + " " + std::string(code) + " " + std::string(text));
  // These closing lines start with two blanks, not one, and end with returning to the other
  // options.
  return s + lines({"", "  Select an option   :  <opt>      Deselect an option      : -<opt>",
                    "  Help for an option : ?<opt>      Help on all options     : ??",
                    "  Redisplay options  : /           Return to other Options : Carriage return"});
}

}  // namespace kel::test
