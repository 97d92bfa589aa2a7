// Help on the options of the options screen: one option's help page, or all
// of them with a pause between pages ("??"), and the basic options' help.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// request: the selection less its "?" (69 characters); maxlen: the longest
// option code (3); code receives the option code taken from the request.
void QGHOP(std::string_view caller, Chars request, i4 maxlen, Chars code, Chars err);

}  // namespace kel
