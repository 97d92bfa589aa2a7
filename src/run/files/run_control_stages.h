// The stages of QGONDF that settle the solution plan and open the main files.
// QGONDF calls them at their places with its arguments and the state below.
// A stage that fails writes QGONDF's trace line itself (PERETM "QGONDF" with
// its own error text, PERET "QGONDF" after a callee's) and QGONDF returns at
// once with that error text.
#pragma once

#include <array>
#include <string_view>

#include "platform/fixed_text.h"
#include "run/files/run_control.h"

namespace kel {

// The suffixes of the main files, from KLSUF for their code words, and the
// two fixed suffixes of the RDT scratch file and the Display file.
struct MainFileSuffixes {
  enum Code { EQ, BCV, SLN, XAC, CWK, EWK, UWK, SWK, PWK, DWK, IWK, kCount };
  static constexpr std::array<std::string_view, kCount> kCodeWords = {"eq", "bcv", "sln", "xac", "cwk", "ewk",
                                                                      "uwk", "swk", "pwk", "dwk", "iwk"};
  std::array<Text<20>, kCount> suffix{};
  std::array<i4, kCount> length{};
  Text<20> rdt{".rdt"};
  i4 rdt_length = 4;
  Text<20> dis{".dis"};
  i4 dis_length = 4;
};

// What the stages of one QGONDF call share beside its arguments. The root of
// the Command file is CMROOT (run/command_file/command_file_root.h).
struct QgondfState {
  bool usecmf = false;         // a Command file is in use
  bool recovery = false;       // recovery mode
  bool use_eqfile = false;     // "use equations file" was found (by the refusal step, which takes it)
  Text<512> use_eqfile_name;   // its answer word
  bool DOSLC = false;          // an SLC file is produced
  MainFileSuffixes suffixes;   // filled by the units stage
  Text<512> eq_stem;           // the Equations file name less its suffix
  i4 eq_stem_length = 0;
  Text<512> sln_stem;          // the Solution file name less its suffix (empty outside a simulation)
  i4 sln_stem_length = 0;
  Text<40> created;            // date and time taken when the Solution or CVL file was opened
};

// Set-up: takes the unit of every main file and fills the suffix table.
void qgondf_units_and_suffixes(const QgondfArgs& a, QgondfState& s, Chars err);

// The steps and subintervals of a simulation, after the method is known
// (never for Johansen's method).
void qgondf_steps_and_subintervals(const QgondfArgs& a, QgondfState& s, Chars err);

// The Equations and BCV files; called only when the equations flag and the
// Equations-file capability are both on, after "use equations file" has been
// looked for (s.use_eqfile, s.use_eqfile_name).
void qgondf_equations_and_bcv_files(const QgondfArgs& a, QgondfState& s, Chars err);

// The Solution file, then the coefficient-value files (CVL, SLC, UDC, AVC)
// with their identification arrays. Called in every run; tests its own
// conditions.
void qgondf_solution_and_value_files(const QgondfArgs& a, QgondfState& s, Chars err);

// The Extrapolation Accuracy file, the SWK and PWK work files, the Display
// file, then the CWK, RDT, DWK, IWK, EWK and E2K files, the echo of openings
// switched on again at the end. Called in every run; tests its own conditions.
void qgondf_result_and_work_files(const QgondfArgs& a, QgondfState& s, Chars err);

// The AAL file: QGAAL1 and QGAAL2 set in every run, the file created empty in
// a simulation with automatic accuracy.
void qgondf_aal_file(const QgondfArgs& a, QgondfState& s, Chars err);

}  // namespace kel
