// Registers read at the end of the run: the duplicate-header policy and
// record, and the requests to delete a named file when the run ends.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Duplicate headers. action "s" set policy (d, k, w, i) and occurred (y, n,
// blank: unchanged); "o" record an occurrence on unit; "?" query; "m" the
// end-of-run message.
void KLDPHS(std::string_view action, Chars policy, Chars occurred, i4 unit, Chars err);
// Delete-file requests. action "so"/"se" set the request for a good/failed
// run, "?o"/"?e" query it.
void KLDFRO(std::string_view action, bool& on, i4& unit, Chars name, Chars err);
// For tests: no file of duplicate headers and no name of a delete-file
// request kept, as the process starts (their switches are KLRUN's).
void reset_end_of_run();

}  // namespace kel
