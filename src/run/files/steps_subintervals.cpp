// The solution plan of a simulation: its steps and subintervals. Empty until
// the plan is built: its code replaces this body.
#include "run/files/run_control_stages.h"

namespace kel {

void qgondf_steps_and_subintervals(const QgondfArgs&, QgondfState&, Chars) {}

}  // namespace kel
