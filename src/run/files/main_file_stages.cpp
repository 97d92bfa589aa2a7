// The stages of QGONDF that take the main files' units and open the main
// files. Empty until the main files are built here: their code replaces these
// bodies (in this file or in files of its own, removing them here).
#include "run/files/run_control_stages.h"

namespace kel {

void qgondf_units_and_suffixes(const QgondfArgs&, QgondfState&, Chars) {}

void qgondf_equations_and_bcv_files(const QgondfArgs&, QgondfState&, Chars) {}

void qgondf_solution_and_value_files(const QgondfArgs&, QgondfState&, Chars) {}

void qgondf_result_and_work_files(const QgondfArgs&, QgondfState&, Chars) {}

void qgondf_aal_file(const QgondfArgs&, QgondfState&, Chars) {}

}  // namespace kel
