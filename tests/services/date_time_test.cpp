/*
 * Checks the date and clock services against computations made independently here. It covers
 * day-of-year numbers, two-digit year expansion, month names and their codes, the stamp, date and
 * time texts taken from the local clock, and elapsed seconds counted from a start date held in
 * KLRUN. stamp_of rebuilds the stamp layout from rt::local_date_time. Each clock test therefore
 * reads the clock before and after the calls, and compares only when both readings give the same
 * stamp. Error cases check the error text together with the trace written to the captured output.
 */
#include "services/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "file_services_fixture.h"
#include "platform/system.h"

namespace kel {
namespace {

using test::FileServicesTest;

// The stamp the clock gives for a date and time, built independently.
std::string stamp_of(const rt::DateTime& t) {
  // Index month - 1 maps months 1 to 12 onto the twelve upper-case three-letter names that KLMNTH
  // and KLCMN also use.
  static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  char buf[64];
  // The layout is fixed width: "at " (3) + HH:MM:SS (8) + " on " (4) + DD-MON-YYYY (11) makes 26
  // characters, so the time starts at offset 3 and the date at offset 15.
  std::snprintf(buf, sizeof buf, "at %02d:%02d:%02d on %02d-%s-%04d", t.hour, t.minute, t.second, t.day,
                months[t.month - 1], t.year);
  return buf;
}

TEST(DateTime, DayNumbersYearsAndMonthNames) {
  // 2004 is a leap year, so February 29 is day 60 and March 1 is day 61; in 2005 March 1 falls
  // back to day 60.
  EXPECT_EQ(KLDNO(2, 28, 2004), 59);
  EXPECT_EQ(KLDNO(2, 29, 2004), 60);
  EXPECT_EQ(KLDNO(3, 1, 2004), 61);
  EXPECT_EQ(KLDNO(12, 31, 2004), 366);
  EXPECT_EQ(KLDNO(3, 1, 4), 61);  // two-digit years follow the same rule
  EXPECT_EQ(KLDNO(3, 1, 2005), 60);
  EXPECT_EQ(KLDNO(12, 31, 2005), 365);
  EXPECT_EQ(KLDNO(1, 1, 2005), 1);
  // The expansion splits at 90: 0 to 89 become 20xx, and 90 upward become 19xx.
  EXPECT_EQ(KLYNO(89), 2089);
  EXPECT_EQ(KLYNO(90), 1990);
  EXPECT_EQ(KLYNO(0), 2000);

  Text<70> err;
  Text<3> name;
  KLMNTH("12", name, err);
  EXPECT_EQ(name.str(), "DEC");
  i4 month = 99;
  bool found = false;
  KLCMN("SEP", month, found, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(month, 9);
  // Matching is case-sensitive, so "Jan" is not found and the month keeps its earlier 9; a miss is
  // not an error, so err stays blank.
  KLCMN("Jan", month, found, err);
  EXPECT_FALSE(found);
  EXPECT_EQ(month, 9);
  EXPECT_TRUE(err.blank());
}

TEST_F(FileServicesTest, UnexpectedMonthDigitsAreAnInternalError) {
  Text<3> name;
  KLMNTH("13", name, err);
  EXPECT_EQ(name.str(), "???");
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected MM");
  const std::string o = out();
  EXPECT_NE(o.find("A fatal error has occurred"), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLMNTH)"), std::string::npos);

  // Called with an error already: "???" and nothing else.
  Text<70> earlier("E-earlier");
  KLMNTH("00", name, earlier);
  EXPECT_EQ(trimmed(earlier.view()), "E-earlier");
  EXPECT_EQ(out(), "");
}

TEST_F(FileServicesTest, StampDateAndTimeFollowTheClock) {
  // Up to five tries are made, and a try counts only when the clock reads the same second before
  // and after the three calls.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const rt::DateTime before = rt::local_date_time();
    Text<40> stamp;
    Text<11> date;
    Text<8> time;
    KLTDC(stamp, err);
    KLDATE(date, err);
    KLTIME(time, err);
    const rt::DateTime after = rt::local_date_time();
    if (stamp_of(before) != stamp_of(after)) continue;  // the second changed meanwhile
    EXPECT_EQ(trimmed(stamp.view()), stamp_of(before));
    // The 26-character stamp leaves the last 14 of the 40 characters blank.
    EXPECT_EQ(stamp.view().substr(26), std::string(14, ' '));
    EXPECT_EQ(date.str(), stamp_of(before).substr(15));
    EXPECT_EQ(time.str(), stamp_of(before).substr(3, 8));
    EXPECT_TRUE(err.blank());
    return;
  }
  FAIL() << "the clock kept changing";
}

TEST_F(FileServicesTest, ShortStampFailsUnlessQuiet) {
  Text<20> stamp;
  KLTDC(stamp, err);
  EXPECT_EQ(trimmed(err.view()), "E-TMDATE too short");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLTDC )"), std::string::npos);

  // While stopping it writes what fits and keeps quiet.
  KLSSTP(true);
  Text<70> quiet;
  KLTDC(stamp, quiet);
  EXPECT_TRUE(quiet.blank());
  EXPECT_EQ(stamp.view().substr(0, 3), "at ");
  EXPECT_EQ(stamp[5], ':');
  EXPECT_EQ(stamp.view().substr(11, 4), " on ");
  EXPECT_EQ(out(), "");
}

// Elapsed seconds for a start date set relative to today.
float cpu_since(i4 start_day_offset, i4 start_year_offset, Chars err) {
  const rt::DateTime t = rt::local_date_time();
  const i4 today = KLDNO(t.month, t.day, t.year);
  // KLDNO gives today's day of year, so an offset of -2 puts the start day two days back and adds
  // 2 × 86400 seconds to the expected time.
  KLRUN.runi(49) = today + start_day_offset;
  KLRUN.runi(50) = t.year + start_year_offset;
  float secs = -1.0f;
  KLCPU(secs, err);
  return secs;
}

TEST_F(FileServicesTest, ElapsedSecondsCountFromMidnightOfTheStartDay) {
  const float now = static_cast<float>(rt::hundredths_since_midnight()) / 100.0f;
  EXPECT_NEAR(cpu_since(0, 0, err), now, 2.0f);
  EXPECT_NEAR(cpu_since(-2, 0, err), now + 2 * 86400.0f, 2.0f);
  EXPECT_TRUE(err.blank());

  // Started on the last day of last year: the new year's days add on.
  const rt::DateTime t = rt::local_date_time();
  const i4 today = KLDNO(t.month, t.day, t.year);
  // This is the same every-fourth-year rule KLDNO follows, so day last_year_days is December 31 of
  // last year.
  const i4 last_year_days = (t.year - 1) % 4 == 0 ? 366 : 365;
  // From midnight on December 31 to midnight today is 1 + (today − 1) = today days; on January 3,
  // for example, that is 3 days, so now + 259200 seconds.
  const float expected = now + 86400.0f * static_cast<float>(today - last_year_days + last_year_days);
  const float got = cpu_since(last_year_days - today, -1, err);
  EXPECT_NEAR(got, expected, 2.0f);
  EXPECT_TRUE(err.blank());
}

TEST_F(FileServicesTest, ElapsedSecondsNeedTheStartDate) {
  // A start day and start year of -1 are refused with "E-Gap too long".
  KLRUN.runi(49) = -1;
  KLRUN.runi(50) = -1;
  float secs = 0;
  KLCPU(secs, err);
  EXPECT_EQ(trimmed(err.view()), "E-Gap too long");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLCPU )"), std::string::npos);
}

}  // namespace
}  // namespace kel
