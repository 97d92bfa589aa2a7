/*
 * Runs the options step in a fixed order: check the caller, give the run options their defaults,
 * run the options menu, apply batch/brief mode, then copy the menu's choices back.
 * OptionsMenuState carries choices from set_defaults through run_options_menu into hand_back, and
 * QGCHEL.levels is shared with the menu. hand_back is reached only when every earlier step left
 * err clear.
 */
#include "run/options/options_step.h"

#include <algorithm>

#include "run/blocks/qgchel.h"
#include "run/options/options_menu.h"
#include "services/basic_options.h"
#include "services/error_trace.h"
#include "services/install_params.h"
#include "services/startup_block.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGCOP ";

// The run options' defaults and the menu's starting state.
void set_defaults(const QgcopArgs& a, OptionsMenuState& m, Chars err) {
  a.temporary_log = true;
  a.required_figures = 0;
  a.keep_zeros_step1 = false;
  a.kz2 = false;
  a.use_cmf = false;
  a.cmf_unit = 0;
  a.cpu = 0;
  a.svx = 0;
  a.neq = a.nds = a.nwr = a.nud = a.nsm = false;
  a.eaa.assign(" ");
  a.nas = false;
  a.reuse_pivots = 1;
  a.refinement = 1;

  // The page length is read only if reading the width worked; on any error the page fields stay
  // unassigned.
  KLBNF1("page width", m.default_width, err);
  if (!err.is_error()) KLBNF1("page length", m.default_length, err);
  if (err.is_error()) return;

  a.page_length = m.default_length;
  a.page_width = m.default_width;
  a.decimals = kDefaultDecimals;
  a.subintervals = 1;
  a.keep_temporary_log = false;
  // A negative ndebug clears nothing, and the count is capped at the span's size: ndebug 200 with
  // a 150-entry span clears 150.
  const std::size_t ndebug = static_cast<std::size_t>(std::max<i4>(a.ndebug, 0));
  std::fill_n(a.debug.begin(), std::min(ndebug, a.debug.size()), false);
  a.newton = false;
  a.sui = false;
  QGCHEL.levels = m.default_check.view();

  // Log choices given at start-up mark the menu's log on and end the temporary log before the menu
  // runs.
  if (KLBAS1.sti_given != 0) m.sti = "u";
  if (KLBAS1.log_given != 0 || KLBAS1.lon_given != 0) {
    m.log = 1;
    a.temporary_log = false;
  }
}

// The menu's choices, handed back into the run options.
void hand_back(const QgcopArgs& a, const OptionsMenuState& m) {
  a.all_steps1 = m.dws;
  a.all_steps2 = m.dws;
  a.write_order.assign(m.twc ? "col" : "row");
  a.warn_equations = m.nwe ? 0 : 1;
  if (m.nax) {
    a.aux_root1.assign(m.new_aux_name.view());
    a.aux_root2.assign(m.new_aux_name.view());
  }
  a.delete_new_bcv = true;
  a.equations_named = false;
  a.new_page_each = !m.dpn;
  a.omit_identical = m.doi;
  a.one_dim_rows = !m.d1c;
  a.no_labels = m.nel;
  a.use_ma48 = !m.m28;
  // "y" chosen at the menu is the fatal level of the first three checks.
  for (std::size_t i = 0; i < 3; ++i)
    if (QGCHEL.levels[i] == 'y') QGCHEL.levels[i] = 'f';
}

}  // namespace

// A caller other than "qg" or "dx" is an error: it is reported, traced under this routine's name,
// and nothing else is set.
void QGCOP(const QgcopArgs& a, Chars err) {
  if (!text_eq(a.caller, "qg") && !text_eq(a.caller, "dx")) {
    err = "E-Unexpected CALLER";
    KLPGER(0, err);
    PERETM(kName, err);
    return;
  }
  a.copsw1 = true;
  a.copsw2 = false;

  OptionsMenuState m;
  set_defaults(a, m, err);
  if (err.is_error()) return void(PERET(kName));

  run_options_menu(a, m, err);
  // A menu error returns without adding this routine's trace and without handing back any choices.
  if (err.is_error()) return;

  KLSBOP(m.batch, m.brief, err);
  if (err.is_error()) return void(PERET(kName));
  hand_back(a, m);
}

}  // namespace kel
