/*
 * Holds the 90 prototype statements the program accepts and reads the Command file against them.
 * QGRCMF copies the prototypes into a fixed-width character table on each call. When debug switch
 * 130 is on, it swaps in a method statement that also allows path, then hands the table to CMRDF.
 * A counting reading just returns, while a storing reading that met bad statements writes a
 * summary and fails with an error message.
 */
#include "run/command_file/command_table.h"

#include <array>

#include "services/command_file.h"
#include "services/error_trace.h"
#include "services/file_names.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

// Width of each table entry; every prototype, the long complementarity one included, has to fit in
// it.
constexpr i4 kPrototypeLength = 256;
// The 1-based place of the method statement in kPrototypes; it must follow any change to the
// table's order.
constexpr i4 kMethodPosition = 15;

// The statements the program accepts, in the order they are tried. Capitals
// mark the usual answer; they change nothing in reading or storing.
constexpr std::array<std::string_view, MSCMD> kPrototypes = {
    "equations file = * ;",
    "solution file = * ;",
    "exogenous ... ;",
    "endogenous ... ;",
    "rest exogenous|endogenous ;",
    "use environment|lu|equations|bcv file * ;",
    "take closure from environment|lu|solution file * ;",
    "modify closure from environment|lu|solution file * ;",
    "swap ... ;",
    "cumulatively-retained endogenous ... ;",
    "shock ... ;",
    "Harwell parameter = * ;",
    "save environment|LU file * ;",
    "verbal description = ... ;",
    "method = johansen|euler|midpoint|GRAGG ;",
    "steps = ... ;",
    "SSL = NONE|all|last ;",
    "SUP = NONE|all|last ;",
    "display file|width|length|decimals = * ;",
    "extrapolation accuracy file = yes|NO ;",
    "file * = * ;",
    "updated file|terminal|formula ... ;",
    "intermediate file|extra * = * ;",
    "model = * ;",
    "version = * ;",
    "identifier = ... ;",
    "XAC-retained ... ;",
    "log file|only = * ;",
    "simulation = YES|no ;",
    "CPU = yes|NO ;",
    "EAA = yes|NO ;",
    "NRP = yes|NO ;",
    "NEQ = yes|NO ;",
    "NDS = yes|NO ;",
    "NWR = yes|NO ;",
    "NUD = yes|NO ;",
    "NIR = yes|NO ;",
    "IZ1 = yes|NO ;",
    "KZ2 = yes|NO ;",
    "DWS = yes|NO ;",
    "RQF = * ;",
    "TWC = yes|NO ;",
    "NWE = yes|NO ;",
    "subintervals = * ;",
    "Auxiliary files = * ;",
    "BCV file = * ;",
    "NSC = yes|NO ;",
    "DPN = yes|NO ;",
    "D1C = yes|NO ;",
    "DOI = yes|NO ;",
    "NEL = yes|NO ;",
    "NSE = yes|NO ;",
    "M28 = yes|NO ;",
    "xwrite ... ;",
    "xdisplay ... ;",
    "xfile ... ;",
    "xset ... ;",
    "xsubset ... ;",
    "NAS = yes|NO ;",
    "NWT = yes|NO ;",
    "SUI = yes|NO ;",
    "automatic accuracy = yes|NO ;",
    "accuracy figures|percent|criterion = * ;",
    "minimum subinterval length|fails = * ;",
    "range test updated|initial values = updated|extrapolated|BOTH|no|YES|warn ;",
    "scale equations = yes|NO ;",
    "statements to shock variable with none exogenous are ok = yes|NO ;",
    "debug options = ... ;",
    "levels results = YES|no ;",
    "closure information file = * ;",
    "SVI file = * ;",
    "start with * = * ;",
    "check-on-read coefficients|sets|elements|all|exact = yes|warn|no ;",
    "ashock ... ;",
    "assertions = YES|no|warn ;",
    "subtotal ... ;",
    "slc file|system_coefficients = YES|no ;",
    "xtransfer * from file * to updated|file * ;",
    "tshock ... ;",
    "duplicate headers = DELETE|keep|warn|ignore ;",
    "randomize = YES|no ;",
    "set elements read style = QUELT|flexible ;",
    "complementarity steps_approx_run|do_approx_run|report_state_changes|redo_steps|redo_step_min_fraction|"
    "state/bound_error|do_acc_run = * ;",
    "auto_shocks = YES|no ;",
    "CVL file|system_coefficients = * ;",
    "UDC file = * ;",
    "AVC file = * ;",
    "final_level|change|percent_change ... ;",
    "structurally singular solve modified equations = yes|NO ;",
    "initialise|initialize coefficients = * ;",
};

// The method statement with the path method, accepted only under debug switch 130.
constexpr std::string_view kMethodWithPath = "method = johansen|euler|midpoint|GRAGG|path ;";

// The summary after a storing reading that met bad statements.
void report_bad_statements(Chars err) {
  // Each message step returns at the first error, leaving err set for QGRCMF to trace.
  KLTO(R"(\n There is at least one error in your Command file.)", err);
  if (err.is_error()) return;
  Text<1> mode;
  i4 logunit = 0;
  KLLOG(mode, logunit, err);
  if (err.is_error()) return;
  // Mode "n" skips the pointer to the LOG file; any other mode passes its unit to KLIEFN.
  if (mode.view() == "n") return;
  KLIEFN(0, logunit, "To see the error(s), look at the LOG file", err);
  if (err.is_error()) return;
  KLTO(R"((Search for \%\% in this LOG file.))", err);
}

}  // namespace

void QGRCMF(i4 cmfun, i4 mmcmch, std::string_view mmcmch_name, std::span<char> cmch, i4 mmcm,
            std::string_view mmcm_name, std::span<i4> cmst, std::span<i4> cmen, i4& numcm, bool count_only,
            i4 ndebug, std::span<const bool> debug, Chars err) {
  CharArray table(kPrototypeLength, MSCMD);
  for (i4 k = 1; k <= MSCMD; ++k) table(static_cast<std::size_t>(k)) = kPrototypes[static_cast<std::size_t>(k - 1)];
  // Both ndebug and the debug span must reach switch 130, so a short span is never indexed past
  // its end; for example, ndebug 200 with 100 flags gives false.
  const bool path_allowed = kMethodPathSwitch <= ndebug && kMethodPathSwitch <= static_cast<i4>(debug.size()) &&
                            debug[static_cast<std::size_t>(kMethodPathSwitch - 1)];
  // Only this entry changes, so without the switch a method statement naming path is not in the
  // table.
  if (path_allowed) table(kMethodPosition) = kMethodWithPath;

  // CMRDF reports through allok whether every statement was good.
  bool allok = true;
  CMRDF(cmfun, MSCMD, table, count_only, mmcmch, mmcmch_name, cmch, mmcm, mmcm_name, cmst, cmen, numcm, allok,
        err);
  if (err.is_error()) {
    PERET("QGRCMF");
    return;
  }
  // A counting reading never ends the run here, even with bad statements; only the storing reading
  // goes on to the summary.
  if (count_only || allok) return;

  report_bad_statements(err);
  if (err.is_error()) {
    PERET("QGRCMF");
    return;
  }
  // The summary was written, so err now takes the run-ending message and is traced with it.
  err = "E-Error in command file input";
  PERETM("QGRCMF", err);
}

}  // namespace kel
