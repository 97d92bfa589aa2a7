// Estimate of the memory that can still be allocated.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Allocates ever larger blocks (steps of 51,200 reals, at most 1000 steps)
// until one fails; amount is the largest that succeeded in Mb of 1,024,000
// bytes. Reports it with the words of when at the end of the message.
void KLHMEM(std::string_view when, float& amount, Chars err);

}  // namespace kel
