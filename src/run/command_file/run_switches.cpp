#include "run/command_file/run_switches.h"

namespace kel {

namespace {

// A count raised by what the extra statements added to it, or cleared when
// its option switches the statements off; true when any are left.
bool count_statements(bool off, i4 total, i4 total_read, i4& count) {
  if (off) {
    count = 0;
    return false;
  }
  count += total - total_read;
  return count > 0;
}

}  // namespace

void QGPOP(const QgpopArgs& a, Chars) {
  a.displays = count_statements(a.OPTNDS, a.display_total, a.display_total_read, a.NUMDS);
  a.DOWR = count_statements(a.OPTNWR, a.write_total, a.write_total_read, a.NUMWR);
  if (!a.OPTNWR && a.NUMTR > 0) a.DOWR = true;
  a.assertions = count_statements(a.OPTNAS, a.assertion_total, a.assertion_total_read, a.NUMAS);

  a.eqflag = a.eqflag && !a.OPTNEQ;
  a.simulation = a.simulation && a.eqflag && !a.NOSIM;
  a.update = a.update && a.eqflag && !a.NOSIM;
  a.DOUD = a.update && !a.OPTNUD;
  // A blank letter echoes in a run without simulation, not in a simulation.
  const char eaa = a.EAAANS.empty() ? ' ' : a.EAAANS[0];
  a.echo_all = a.simulation ? eaa == 'y' : eaa != 'n';
  if (a.eqflag && !a.simulation) a.eqfile_named = true;
}

}  // namespace kel
