/*
 * Builds the run's date, time-of-day and elapsed-time texts from the platform's local clock, and
 * converts between month digits, month names and day numbers. KLTDC joins the results of KLTIME
 * and KLDATE into one stamp, and KLDATE takes its month name from KLMNTH and upper-cases it with
 * QBTRCS. KLCPU works out today's day number from an MM/DD/YY reading and measures it against the
 * start day and start year held in KLRUN's integer words 49 and 50. While the run is stopping or
 * err already holds an error, callees report into a local text, so err stays as it was.
 */
#include "services/date_time.h"

#include <array>

#include "platform/system.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<i4, 12> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Writes v as n digits with leading zeros at out.
void put_digits(char* out, int n, i4 v) {
  // Fills from the right and drops any higher digits, so put_digits(out, 2, 2003) writes "03".
  for (int i = n - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

// The run time's local date as YYYYMMDD.
Text<8> date_yyyymmdd() {
  const rt::DateTime t = rt::local_date_time();
  Text<8> d;
  put_digits(d.data(), 4, t.year);
  put_digits(d.data() + 4, 2, t.month);
  put_digits(d.data() + 6, 2, t.day);
  return d;
}

// The local date as MM/DD/YY.
Text<8> date_mmddyy() {
  const rt::DateTime t = rt::local_date_time();
  // The slashes stay at positions 2 and 5, and only the digit pairs around them are overwritten.
  Text<8> d("  /  /  ");
  put_digits(d.data(), 2, t.month);
  put_digits(d.data() + 3, 2, t.day);
  put_digits(d.data() + 6, 2, t.year % 100);
  return d;
}

// Quiet while the run is stopping or already carries an error: failures of
// callees then change nothing.
bool quiet_mode(const Chars& err) {
  bool stopping = false;
  KLISTP(stopping);
  return err.is_error() || stopping;
}

}  // namespace

void KLDATE(Chars date, Chars err) {
  const bool quiet = quiet_mode(err);
  // This placeholder stays in place when a KLMNTH failure makes KLDATE return early.
  date = "?\?-?\?\?-?\?\?\?";
  const Text<8> d = date_yyyymmdd();
  Text<3> mon;
  Text<70> own;
  KLMNTH(d.view().substr(4, 2), mon, quiet ? Chars(own) : err);
  if (!quiet && err.is_error()) {
    PERET("KLDATE");
    return;
  }
  std::string s;
  // Joins the parts as DD-MON-YYYY, so 20031007 becomes "07-OCT-2003".
  s.append(d.view().substr(6, 2)).append("-").append(mon.view()).append("-").append(d.view().substr(0, 4));
  date.assign(s);
  // A blank in the day's first digit or the year's first digit becomes a zero.
  if (date.size() >= 1 && date[0] == ' ') date[0] = '0';
  if (date.size() >= 8 && date[7] == ' ') date[7] = '0';
  Chars month = date.sub(4, 6);
  QBTRCS(month, "UPPER", quiet ? Chars(own) : err);
  if (!quiet && err.is_error()) PERET("KLDATE");
}

void KLTIME(Chars time, Chars /*err*/) {
  time = "??:??:??";
  const rt::DateTime t = rt::local_date_time();
  char s[8] = {' ', ' ', ':', ' ', ' ', ':', ' ', ' '};
  put_digits(s, 2, t.hour);
  put_digits(s + 3, 2, t.minute);
  put_digits(s + 6, 2, t.second);
  time = std::string_view(s, 8);
}

void KLTDC(Chars stamp, Chars err) {
  const bool quiet = quiet_mode(err);
  Text<11> date;
  Text<8> time;
  KLDATE(date, err);
  if (!quiet && err.is_error()) {
    PERET("KLTDC ");
    return;
  }
  KLTIME(time, err);
  // The stamp needs 3 + 8 + 4 + 11 = 26 characters. A shorter target is refused only when not
  // quiet.
  if (stamp.size() < 26 && !quiet) {
    err = "E-TMDATE too short";
    KLPGER(0, err);
    PERETM("KLTDC ", err);
    return;
  }
  std::string s("at ");
  s.append(time.view()).append(" on ").append(date.view());
  stamp.assign(s);
}

void KLMNTH(std::string_view mm, Chars name, Chars err) {
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    // Builds the two digits of month i+1; i = 9 gives "10".
    const char want[2] = {static_cast<char>('0' + (i + 1) / 10), static_cast<char>('0' + (i + 1) % 10)};
    if (text_eq(mm, std::string_view(want, 2))) {
      name = kMonths[i];
      return;
    }
  }
  name = "???";
  // An error already in err is kept, and only a fresh failure is reported and traced.
  if (err.is_error()) return;
  err = "E-Unexpected MM";
  KLPGER(0, err);
  PERETM("KLMNTH", err);
}

void KLCMN(std::string_view name, i4& month, bool& found, Chars /*err*/) {
  found = false;
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    // When no name matches, month is left unchanged.
    if (text_eq(name, kMonths[i])) {
      month = static_cast<i4>(i + 1);
      found = true;
      return;
    }
  }
}

i4 KLDNO(i4 month, i4 day, i4 year) {
  // A month outside 1 to 12 returns the day unchanged.
  if (month < 1 || month > 12) return day;
  // Month 3, day 1 gives 1 + 59 = 60, and 61 in a year divisible by 4.
  i4 n = day + kDaysBefore[static_cast<std::size_t>(month - 1)];
  // A leap year is any year divisible by 4. KLCPU passes the two-digit year, which gives the same
  // test because 100 is divisible by 4.
  if (year % 4 == 0 && month >= 3) ++n;
  return n;
}

// A year of 3 gives 2003, and 95 gives 1995.
i4 KLYNO(i4 year) { return year < 90 ? 2000 + year : 1900 + year; }

void KLCPU(float& secs, Chars err) {
  const Text<8> d = date_mmddyy();
  const i4 hundredths = rt::hundredths_since_midnight();
  i4 month = 0, day = 0, yy = 0;
  KLCHTI(d.view().substr(0, 2), month, err);
  if (!err.is_error()) KLCHTI(d.view().substr(3, 2), day, err);
  if (!err.is_error()) KLCHTI(d.view().substr(6, 2), yy, err);
  if (err.is_error()) {
    PERET("KLCPU ");
    return;
  }
  const i4 dayno = KLDNO(month, day, yy);
  const i4 year = KLYNO(yy);
  const i4 start_day = KLRUN.runi(49);
  const i4 start_year = KLRUN.runi(50);
  i4 days = 0;
  if (year == start_year) {
    days = dayno - start_day;
  } else if (year == start_year + 1) {
    // Crossing one new year adds the length of the start year. For a start on day 365 of a 365-day
    // year, day 2 gives 2 - 365 + 365 = 2 days.
    days = dayno - start_day + (start_year % 4 == 0 ? 366 : 365);
  } else {
    // A run spanning more than one year boundary is refused.
    err = "E-Gap too long";
    KLPGER(0, err);
    PERETM("KLCPU ", err);
    return;
  }
  // The seconds since midnight are added to whole days, so 1 day plus 360000 hundredths gives 3600
  // + 86400 = 90000 seconds.
  secs = static_cast<float>(hundredths) / 100.0f + 86400.0f * static_cast<float>(days);
}

}  // namespace kel
