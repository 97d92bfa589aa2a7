/*
 * Fills KLCM as the Command file reader would: the statements are joined end to end into CMCH,
 * with 1-based start and inclusive end positions in CMST and CMEN. For example, {"a ;", "bc ;"}
 * gives starts 1 and 4 and ends 3 and 7.
 */
#include "support/command_store.h"

#include "services/command_file.h"

namespace kel::test {

void store_statements(const std::vector<std::string>& statements) {
  KLCM.reset();
  std::string all;
  for (const std::string& s : statements) {
    KLCM.CMST.push_back(static_cast<i4>(all.size()) + 1);
    all += s;
    KLCM.CMEN.push_back(static_cast<i4>(all.size()));
  }
  KLCM.CMCH.assign(all.begin(), all.end());
  KLCM.MMCMCH = static_cast<i4>(all.size());
  KLCM.MMCM = KLCM.NUMCM = static_cast<i4>(statements.size());
}

}  // namespace kel::test
