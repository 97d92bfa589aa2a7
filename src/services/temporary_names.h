// Names for temporary files in the current directory.
#pragma once

#include <functional>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// A name klxx1<suffix> .. klx99<suffix> of a file that did not exist: the
// name is claimed by making the file (rt::claim_new_file), and the new-file
// opener that opens it next takes that file as it is.
void KLTMPN(std::string_view suffix, Chars name, Chars err);
// As KLTMPN, passing over a candidate equal to avoid (case ignored).
void KLTMN2(std::string_view suffix, std::string_view avoid, Chars name, Chars err);

// Opens a scratch file that the run names after its Command file, through
// open(name, opened, err): under the Command file's name less ".cmf" (any
// case) with suffix, or, when there is no such Command file or that name is
// one of the run's input files (or does not fit), under a temporary name with
// suffix (KLTMPN). When the name after the Command file does not open (its
// folder takes no new file), the temporary name in the current folder is
// tried. opened false, err blank: the last name tried did not open either.
// The file is a work file of the run (WorkFile, services/special_files.h).
using ScratchOpener = std::function<void(std::string_view name, bool& opened, Chars err)>;
void open_scratch_file(std::string_view suffix, const ScratchOpener& open, bool& opened, Chars err);

}  // namespace kel
