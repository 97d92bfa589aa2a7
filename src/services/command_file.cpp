#include "services/command_file.h"

namespace kel {

KlcmModule KLCM;

void KlcmModule::reset() {
  MMCMCH = 0;
  MMCM = 0;
  NUMCM = 0;
  CMST.clear();
  CMEN.clear();
  CMCH.clear();
}

}  // namespace kel
