/*
 * Defines the single KLBAS1; reset restores every field's declared default.
 */
#include "services/startup_block.h"

namespace kel {

Klbas1Block KLBAS1;

void Klbas1Block::reset() { *this = Klbas1Block(); }

}  // namespace kel
