// Date, time of day and elapsed time of the run.
//
// Dates are DD-MON-YYYY (month name in capitals), times hh:mm:ss, and the
// stamp is "at " time " on " date (26 characters, blank-padded).
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Today's date as DD-MON-YYYY.
void KLDATE(Chars date, Chars err);
// The time of day as hh:mm:ss; never sets the error text.
void KLTIME(Chars time, Chars err);
// "at hh:mm:ss on DD-MON-YYYY"; the text must hold at least 26 characters.
void KLTDC(Chars stamp, Chars err);
// Month name ("JAN".."DEC") of the month digits "01".."12".
void KLMNTH(std::string_view mm, Chars name, Chars err);
// Month number of an upper-case month name; found false (month unchanged) otherwise.
void KLCMN(std::string_view name, i4& month, bool& found, Chars err);
// Day number within the year (1 for 1 January).
i4 KLDNO(i4 month, i4 day, i4 year);
// Four-digit year of a two-digit year (0-89: 2000s, 90-99: 1900s).
i4 KLYNO(i4 year);
// Seconds elapsed since midnight of the day on which the run started.
void KLCPU(float& secs, Chars err);

}  // namespace kel
