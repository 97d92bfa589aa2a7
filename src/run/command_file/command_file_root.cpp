/*
 * Sets the global CMROOT from the Command-file name kept in KLBAS1, measured by NLFNAM.
 */
#include "run/command_file/command_file_root.h"

#include "services/conversions.h"
#include "services/file_names.h"
#include "services/startup_block.h"

namespace kel {

CmrootBlock CMROOT;

void form_cmroot(Chars err) {
  const std::string_view name = KLBAS1.cmf_name.view();
  const i4 len = NLFNAM(name, static_cast<i4>(name.size()), err);
  if (err.is_error()) return;
  bool cmf = false;
  // With len 8 for "test.cmf", characters 5 to 8 match ".cmf", giving root "test" of length 4; the
  // bound check keeps substr inside the name.
  if (len > 4 && len <= static_cast<i4>(name.size())) {
    ICCHEQ(name.substr(static_cast<std::size_t>(len - 4), 4), ".cmf", cmf, err);
    if (err.is_error()) return;
  }
  CMROOT.valid = cmf;
  if (cmf) {
    CMROOT.length = len - 4;
    CMROOT.root = name.substr(0, static_cast<std::size_t>(CMROOT.length));
  } else {
    CMROOT.length = 0;
    CMROOT.root = " ";
  }
}

}  // namespace kel
