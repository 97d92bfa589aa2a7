// Header lists of Header Array files: listing, duplicate headers (equal but
// for case), the alphanumeric order, and the closing of new files by the
// run's duplicate-header policy.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Counts (count_only) or lists in file order the headers of the file; the
// file is rewound before and after.
void LSTHD2(i4 unit, bool count_only, i4 capacity, std::string_view capacity_name, CharArrayRef heads,
            i4& nheads, Chars err);
// Lists the headers, reports duplicates under the policy and sorts the list.
void LISTHD(i4 unit, i4 capacity, std::string_view capacity_name, CharArrayRef heads, i4& nheads, Chars err);
// Reports duplicates in heads(1 .. nheads): "W-Duplicate headers".
void DUPHD(i4 capacity, i4 nheads, CharArrayRef heads, bool& no_duplicates, Chars err);
// Sorts heads(1 .. nheads) into alphanumeric order (ANVAL keys).
void STHDAN(i4 capacity, CharArrayRef heads, i4 nheads, Chars err);
// Ordering key of a text: base-65 digits of the alphabet
// " 0123456789AaBb...Zz", any other character 64.
i4 ANVAL(std::string_view text, Chars err);
// Closes a new Header Array file with status "keep" or "delete", after
// listing its headers and applying the duplicate-header policy.
void CLNWHF(i4 unit, std::string_view status, Chars err);

}  // namespace kel
