// The Command file's root: its name less the suffix ".cmf". A file name given
// in the Command file may hold "<cmf>", which stands for the root.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct CmrootBlock {
  Text<512> root;    // the root, or one blank when the name does not end with ".cmf"
  i4 length = 0;     // its length (0 without a root)
  bool valid = false;  // the Command file's name ends with ".cmf" (case ignored)
  void reset() { *this = CmrootBlock(); }
};
extern CmrootBlock CMROOT;

// Forms CMROOT from the Command file's name kept in KLBAS1: the name less its
// last four characters when it is longer than four characters and ends with
// ".cmf", case ignored; otherwise one blank and no root.
void form_cmroot(Chars err);

}  // namespace kel
