/*
 * Marks nine status cells per file "n", none for a count below one, never past the array's end.
 */
#include "run/files/data_files.h"

namespace kel {

void QGIAFS(i4 mmnfl, CharArrayRef afs, Chars /*err*/) {
  const std::size_t cells = static_cast<std::size_t>(mmnfl > 0 ? mmnfl : 0) * 9;
  for (std::size_t k = 1; k <= cells && k <= afs.count(); ++k) afs(k) = "n";
}

}  // namespace kel
