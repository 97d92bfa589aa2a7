// Time-and-date stamps of 40 characters stored under a caller's header: a
// "1C" array on a Header Array file (file type "unformatted"), or the header
// line followed by the stamp line on a text file ("formatted").
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

void WRTMDT(i4 unit, std::string_view filetype, std::string_view stamp, std::string_view header,
            std::string_view longname, Chars err);
// Finds the stamp at the header; found false (stamp "??", long name "?") when absent.
void RDTMDT(i4 unit, std::string_view filetype, std::string_view header, bool& found, Chars stamp, Chars longname,
            Chars err);

}  // namespace kel
