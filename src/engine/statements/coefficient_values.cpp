#include "engine/statements/coefficient_values.h"

namespace kel {

void QGWACV(const QgwacvArgs&, Chars) {}

}  // namespace kel
