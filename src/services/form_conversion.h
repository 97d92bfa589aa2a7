// Testing old unformatted files for the other record form and converting
// them into a temporary copy in the own form.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Converts name when the run-control switches allow; convnm is the name to
// open (the copy when converted, else name).
void KLCVBF(std::string_view name, bool& converted, Chars convnm, Chars err);
// When testing is on and name is in the other form, reason := 21 or 22.
void KLLAHTBF(std::string_view name, i4& reason, Chars err);
// Converts name into a temporary copy when it is in the other form.
void KLLAHCVB(std::string_view name, bool report, bool& converted, Chars convnm, Chars err);
// A free name for a converted copy in the temporary directory.
void KLLAHTMN(std::string_view suffix, Chars tmpname, Chars err);

}  // namespace kel
