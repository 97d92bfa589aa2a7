// What this run of the program can do, written inside the start-up banner
// as lines continuing "This run of the QUELT-generated program".
#pragma once

#include "platform/fixed_text.h"

namespace kel {

// unit: where the lines go (0 the terminal and the log). neqf: the Equations
// file can be created (> 0); size1, size2: sizes of the equation system;
// ndisp, nwrite, nassert, ntransfer: statements the run carries out;
// eqcap: the program can create an Equations file; simulate: the run
// simulates; stop_idle: with nothing to list, the run has nothing else to do.
void QBCDPD(i4 unit, i4 neqf, i4 size1, i4 size2, i4 ndisp, i4 nwrite, i4 nassert, i4 ntransfer, bool eqcap,
            bool simulate, bool stop_idle, Chars err);

}  // namespace kel
