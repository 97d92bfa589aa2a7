#pragma once

// KEL_ADDRESS_CHECKED is 1 in a build under the address checker
// (-fsanitize=address), 0 otherwise. gcc says so with __SANITIZE_ADDRESS__,
// clang only through __has_feature; code and tests ask here, never either.
#if defined(__SANITIZE_ADDRESS__)
#define KEL_ADDRESS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEL_ADDRESS_CHECKED 1
#endif
#endif
#ifndef KEL_ADDRESS_CHECKED
#define KEL_ADDRESS_CHECKED 0
#endif
