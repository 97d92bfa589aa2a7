/*
 * Gives help on the options screen's program options. QGHOP lets KLIBOP take the option code and
 * the basic and all flags from the request. A single code is checked against kCodes, then kBlocks
 * is walked in order: with all-help every block is shown, otherwise each block the code selects.
 * The static page buffer is handed to show_help_block, which can ask to stop through its stop
 * flag. Basic-options help, and the end of all-help, come from KLBHOP.
 */
#include "run/options/program_options_help.h"

#include <algorithm>
#include <array>

#include "run/options/help_blocks.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "services/options_help.h"

namespace kel {

namespace {

// The codes that have help, in the order they are looked for; "nax" counts
// only for the generated program.
constexpr std::array<std::string_view, 24> kCodes = {"eaa", "cpu", "cmf", "nsm", "nir", "rqf", "iz1", "kz2",
                                                     "nwe", "nrp", "neq", "nds", "nwr", "nud", "svx", "dto",
                                                     "nsc", "nse", "nax", "ssi", "m28", "nwt", "nas", "sui"};

// The help blocks in the order "??" shows them. NSC and NSE have a note of
// their own between CMF and the N** block, never reached through "??".
const HelpBlock kEaa = {{"eaa"}, "EAA", "Echo all activity",
    {R"( "Echoing activity" means reporting all reads, formulas, sets,)",
     "  subsets, displays, writes, backsolves and updates as they are",
     "  calculated, and reporting how many nonzeros are in each submatrix.",
     "",
     " If you are carrying out a simulation, the default is to echo",
     "  activity only during the first step. In this case,",
     R"(  selecting EAA, or putting "eaa = yes ;" in the Command file,)",
     "  means that activity will be echoed during all steps",
     "  of a multi-step calculation.",
     "",
     " If you are not carrying out a simulation, the default is to echo",
     R"(  all activity. De-selecting EAA by entering "-eaa" at the screen,)",
     R"(  or putting "eaa = no ;" in the Command file,)",
     "  means that no activity echoing is done.",
     ""}};

// CPU reporting is off at first, because the options step's defaults set cpu to 0.
const HelpBlock kCpu = {{"cpu"}, "CPU", "Report CPU times",
    {" Option CPU reports CPU processing times  to the screen and",
     " your Log file if you have one.",
     "",
     " The times given are the actual processing time - not",
     " the elapsed time - for each stage of the simulation.",
     "",
     " Note that this option only produces valid reports under",
     " some operating systems (such as VAX/VMS) but not others.",
     ""}};

// This block is skipped in both single and all-help unless the caller is "qg", matching the kCodes
// check. A "dx" caller asking about "nax" is told it is not an option.
const HelpBlock kNax = {{"nax"}, "NAX", "Name ZIZ/T files",
    {" When QUELT writes the QUELT-generated program, it also",
     " creates the Auxiliary Statement and Table files.",
     "",
     " To run the program, these files are assumed to have the",
     " same name as the program (usually with suffices",
     " .ZIZ and .VUV respectively.)",
     "",
     " Option NAX allows you to give a different path or",
     " different file names for the Auxiliary files.",
     "",
     " Option NAX corresponds to the Command file",
     R"(  "Auxiliary files = ... ;")",
     "  [See Chapter 14 of KLD-3.]",
     "",
     " See Section 3.2 of KALIDOR document KLD-3 for where",
     "  a QUELT-generated program expects to find its",
     "  Auxiliary files.",
     ""}};

// The loop reaches the N** block right after this one, and that is where the nsc/nse note is
// given.
const HelpBlock kCmf = {{"cmf"}, "CMF", "Input from a KALIDOR command file",
    {" QUELT-Generated programs can be run from a KALIDOR",
     " Command file. This is a text file of brief commands",
     " giving details such as method, number of steps,",
     " file names, closure and shocks.",
     "",
     " The syntax is simple and the commands are",
     " order-independent.",
     "",
     " After selecting CMF and giving the name of the Command",
     " file, the program runs without further input (except for reads",
     " from files or the terminal).",
     "",
     " For further details, see KALIDOR Document KLD-1",
     " Section 2.8.1",
     " and Chapter 2 of KLD-3."}};

// One page serves six codes, so help on "neq" or "nud" shows the same text.
const HelpBlock kNoActions = {{"nsm", "neq", "nds", "nwr", "nud", "nas"}, "N**",
    "Do no eq,displays,writes,assertions,updates,simulations",
    {" Options NEQ, NDS, NWR, NAS, NUD, and NSM allow",
     " you to omit the specified action.",
     "",
     " For the NUD option, updates occur at intermediate steps",
     " but the final update of the data file does not occur.",
     "",
     " For NEQ, no equations are calculated so no simulation",
     " can be carried out.",
     "",
     " See KALIDOR Documents KLD-3 Section  6.1.",
     ""}};

// Refinement starts on: the options step's defaults set refinement to 1, and NIR turns it off.
const HelpBlock kNir = {{"nir"}, "NIR", "Don't do solution iterative refinement",
    {" The default for QUELT-Generated programs is to carry",
     " out iterative refinement of the solution.",
     "",
     " Iterative refinement improves the accuracy of the",
     " solution for little extra time and memory.",
     "",
     " Option NIR turns iterative refinement off,",
     " if the time taken is excessive.",
     "",
     " See KALIDOR Document KLD-3 Section 12.1.",
     ""}};

// Pivot reuse likewise starts at 1, so NRP is the only way to turn it off.
const HelpBlock kNrp = {{"nrp"}, "NRP", "Don't reuse pivots",
    {" The default for QUELT-Generated programs is to save the",
     " pivots used to calculate the LU decomposition in the first",
     " step of a multi-step solution and reuse them for later",
     " steps.",
     "",
     " Often this increases the solution speed but does not work",
     " for all models.",
     "",
     " Option NRP turns off the reuse of pivots, so that",
     " the pivots are calculated afresh at each step.",
     "",
     " See KALIDOR Document KLD-3 Section 12.3.",
     ""}};

// "iz1" and "kz2" share this page. Choosing -IZ1 keeps zeros, matching keep_zeros_step1 being the
// opposite of IZ1 in the options step.
const HelpBlock kZeros = {{"iz1", "kz2"}, "IZ1 and KZ2", "Zero coefficients options",
    {" Zero coefficients in this context are coefficients",
     " (that is entries in the Equations matrix C) which",
     " are calculated to be zero from the current base data,",
     " but may conceivably be nonzero for some other base data.",
     " See KALIDOR Document KLD-3  Section 12.5 for a precise",
     " definition and an example of zero coefficients.",
     "",
     " The default is not to store on the Equations file in step 1",
     " of the multi-step solution, zero coefficients.",
     "",
     " Retaining zero coefficients at the first step helps",
     " the reuse of pivots to be successful.",
     "",
     " So if you are using more than one or two steps, it may be",
     " more efficient to choose -IZ1, to keep zero coefficients,",
     " that is, to save them at step 1 to speed up later steps."}};

const HelpBlock kRqf = {{"rqf"}, "RQF", "Required figures agreement (extrap)",
    {" An XAC file (Extrapolation Accuracy file) reports",
     " the number of figures of accuracy",
     " for each component of each endogenous variable",
     " and for backsolved variables.",
     "",
     " Option RQF allows you to set the number of figures of",
     " agreement which you require. This is used to determine",
     " which results are annotated with the comments ERA and XRA.",
     "",
     " For details on XAC files and",
     " on option RQF, see",
     " KALIDOR Document KLD-3",
     " Section 7.2.4.",
     ""}};

// SVX starts off, since the options step's defaults set svx to 0.
const HelpBlock kSvx = {{"svx"}, "SVX", "Select variables on XAC file (later)",
    {" An XAC file (Extrapolation Accuracy file) reports",
     " the number of figures of accuracy",
     " for each component of each endogenous variable",
     " and for backsolved variables.",
     "",
     " The default is to report this information for ALL endogenous",
     " variables plus backsolved variables.",
     "",
     " Option SVX allows you to select the variables for which this",
     " information is given.",
     "",
     " For details, see",
     " KALIDOR Document KLD-3",
     " Sections 7.2.4.2 and 14.2.",
     ""}};

// The menu's NWE choice reaches the run as warn_equations 0; without it the value is 1.
const HelpBlock kNwe = {{"nwe"}, "NWE", "Dont't warn how well equations solved",
    {" Normally warnings are given if one or more equations",
     "  has not been solved very accurately.",
     " These warn if the LHS differs from the RHS.",
     "",
     " Option NWE suppresses these warnings.",
     "",
     " We urge you to take these warnings seriously and",
     " never to suppress them.",
     " See section 12.6.1 of KLD-3.",
     ""}};

// The subinterval count starts at 1 in the options step's defaults.
const HelpBlock kSsi = {{"ssi"}, "SSI", "Several subintervals; extrap after each",
    {" Normally, when you extrapolate,",
     " 3 multi-step solutions are calculated",
     " and the extrapolation is done",
     " after the third of these.",
     "",
     " Option SSI splits the simulation into subintervals.",
     " In each subinterval 3 multistep calculations occur and",
     " the extrapolation is done for  that subinterval",
     " before starting the next subinterval.",
     "",
     " See Section 7.3 of KLD-3",
     " for details."}};

// "dto" is in kCodes, so help on it passes the single-code check and reaches this page.
const HelpBlock kDto = {{"dto"}, "DTO", "Display, Terminal/Text write Options",
    {" Option DTO shows the extra options for DISPLAYs",
     "  and for writes to text files or the terminal",
     " on a new options screen.",
     "",
     " Once you have made those choices you desire, you must return to",
     "  the main options menu by entering a Carriage-Return.",
     ""}};

// The menu's m28 choice is handed back as use_ma48 with the opposite value.
const HelpBlock kM28 = {{"m28"}, "M28", "Use MA28 routines (rather than MA48)",
    {" By default, DRALEX and QUELT-generated programs use the newer",
     " MA48 Harwell routines to solve the linear equations,",
     " rather than the older MA28 routines.",
     "",
     " Select option M28 if you wish to use the MA28 routines.",
     ""}};

// SUI is reset to off among the options step's defaults.
const HelpBlock kSui = {{"sui"}, "SUI", "Save updated formula(initial) data",
    {" By default, DRALEX and QUELT-generated programs do not save",
     "  the updated values of coefficients whose initial values",
     "  are specified through a FORMULA(INITIAL).",
     "",
     " Option SUI saves these updated values,",
     "  producing an extra updated data file",
     "  holding just these values.",
     "",
     " To use option SUI, put statements",
     R"(  "sui = yes ;")",
     R"(  "updated formula initial data = <filename> ;")",
     " on your Command file.",
     ""}};

const HelpBlock kNwt = {{"nwt"}, "NWT", "Use Newton's method",
    {" Newton's method may be useful for solving models in which",
     " all equations are written as levels equations",
     " in the QUELT Input file.",
     "",
     " It should rarely (if ever) be used in other cases.",
     "",
     " See KALIDOR Document KLD-3 Section 7.5.",
     ""}};

// Help blocks in the order "??" shows them.
const std::array<const HelpBlock*, 16> kBlocks = {&kEaa, &kCpu, &kNax,   &kCmf, &kNoActions, &kNir, &kNrp, &kZeros,
                                                   &kRqf, &kSvx, &kNwe, &kSsi, &kDto,       &kM28, &kSui, &kNwt};

}  // namespace

void QGHOP(std::string_view caller, Chars request, i4 maxlen, Chars code, Chars err) {
  // The buffer is static, so it keeps its storage across calls and is reused by every help page.
  static CharArray page(kHelpLineWidth, kHelpPageLines);
  // KLIBOP fills basic and all from the request, and show_help_block may set stop.
  i4 all = 0, basic = 0, stop = 0;
  KLIBOP(request, maxlen, code, basic, all, err);
  if (err.is_error()) return void(PERET("QGHOP "));
  // Only the "qg" caller makes NAX count, both in the code check and in the block loop.
  const bool generated = text_eq(caller, "qg");

  if (all == 0 && basic == 0) {
    const bool listed = std::any_of(kCodes.begin(), kCodes.end(), [&](std::string_view c) {
      return text_eq(code.view(), c) && (c != "nax" || generated);
    });
    if (!listed) {
      // The unknown-code message returns here with no trace added unless writing it failed.
      KLTO1(" Either '%t' is not an option or help is not available yet.", code.view(), 0, err);
      return;
    }
  }

  if (basic == 0) {
    for (const HelpBlock* block : kBlocks) {
      if (block == &kNoActions && all == 0 && (text_eq(code.view(), "nsc") || text_eq(code.view(), "nse"))) {
        KLTO2(R"(\n \%\% The options NSC and NSE are no longer available.)", R"(\n See section 14.4 of KLD-3.)",
              " ", " ", 0, 0, err);
        if (err.is_error()) return void(PERET("QGHOP "));
        err = "E-Options NSC/NSE no longer available";
        PERETM("QGHOP ", err);
        return;
      }
      if (block == &kNax && !generated) continue;
      if (all == 0 && !selects(*block, code.view())) continue;
      show_help_block(*block, page, all, stop, err);
      if (err.is_error()) return void(PERET("QGHOP "));
      // A stop request from show_help_block ends help at once, with no basic-options help after
      // it.
      if (stop != 0) return;
    }
  }

  if (basic != 0 || all != 0) {
    KLBHOP(code.view(), all, err);
  } else {
    KLTO1(" No help is available on option '%t' at present.", code.view(), 0, err);
  }
  // An error from either branch gets this routine's trace.
  if (err.is_error()) PERET("QGHOP ");
}

}  // namespace kel
