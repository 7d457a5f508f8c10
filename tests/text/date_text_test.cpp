/*
 * Pins how dates and times are read from text and written as 19-character stamps. A reader that
 * refuses its input returns a blank form of the same width, such as "    -  -  ", instead of an
 * error, so the parts can still be joined into a stamp with the right shape. The tables hold the
 * accepted spellings next to their closest refused neighbours.
 */
#include "text/date_text.h"

#include <gtest/gtest.h>

namespace vorn::text {
namespace {

TEST(DateStamp, IsDateBlankTime) {
  EXPECT_EQ(DateStamp({1996, 5, 3, 9, 5, 0}), "1996-05-03 09:05:00");
  FixedClock clock({2026, 12, 20, 23, 59, 59});
  EXPECT_EQ(DateStamp(clock.Now()), "2026-12-20 23:59:59");
}

// Years 69 to 99 fall in the 1900s and 00 to 68 in the 2000s. The century is settled before the
// day is checked: 00/02/29 passes as 2000, while 01/02/29 fails because 2001 has no such day.
TEST(ReadDate, TwoDigitYearsFollowThePosixRule) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"96/05/03", "1996-05-03"}, {"69/01/01", "1969-01-01"}, {"68/12/31", "2068-12-31"},
      {"00/02/29", "2000-02-29"}, {"01/02/29", "    -  -  "},  {"96/13/01", "    -  -  "},
      {"96/04/31", "    -  -  "}, {" 96/5/3 ", "1996-05-03"}, {"1996/05/03", "1996-05-03"},
      {"ab/cd/ef", "    -  -  "}, {"", "    -  -  "},           {"96/05", "    -  -  "},
      {"96-05/03", "1996-05-03"}, {"96/00/10", "    -  -  "}, {"96/05/00", "    -  -  "},
      {"96/05 03", "    -  -  "}, {"9/05/031", "2009-05-31"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDate(c.in), c.out) << c.in;
}

// Without a year there is nothing to rule out 29 February, so it is accepted and the year stays
// blank; 30 February is refused.
TEST(ReadMonthDay, AcceptsEveryDayOfALeapYear) {
  EXPECT_EQ(ReadMonthDay("05/03"), "    -05-03");
  EXPECT_EQ(ReadMonthDay("02/29"), "    -02-29");
  EXPECT_EQ(ReadMonthDay("02/30"), "    -  -  ");
  EXPECT_EQ(ReadMonthDay("13/01"), "    -  -  ");
}

TEST(ReadTime, GivesHoursMinutesAndSeconds) {
  EXPECT_EQ(ReadTime("09:05"), "09:05:00");
  EXPECT_EQ(ReadTime("23:59:59"), "23:59:59");
  EXPECT_EQ(ReadTime("24:00"), "  :  :  ");
  EXPECT_EQ(ReadTime("12:60"), "  :  :  ");
  EXPECT_EQ(ReadTime("  :  "), "  :  :  ");
}

// The two-digit shapes are read on a short path; texts one byte off them take the general
// one, and both must give what the reading defines.
TEST(ReadDateAndTime, ShapesNextToTheTwoDigitOnesReadAlike) {
  // Each row carries its reader as a plain function pointer. The lambdas below capture nothing, so
  // they convert to that type, and they turn each result into a std::string.
  struct Case {
    std::string (*read)(std::string_view);
    const char* in;
    const char* out;
  };
  const auto read_date = [](std::string_view t) { return std::string(ReadDate(t)); };
  const auto read_month_day = [](std::string_view t) { return std::string(ReadMonthDay(t)); };
  const auto read_time = [](std::string_view t) { return std::string(ReadTime(t)); };
  const Case cases[] = {
      {read_date, "96-05-03", "1996-05-03"},  {read_date, "96:05:03", "    -  -  "},
      {read_date, "96/05/3 ", "1996-05-03"},  {read_date, "96/05/0a", "    -  -  "},
      {read_date, "69/02/29", "    -  -  "},  {read_date, "96/02/29", "1996-02-29"},
      {read_date, "0096/05/03", "0096-05-03"}, {read_month_day, "05-03", "    -  -  "},
      {read_month_day, "5/03", "    -05-03"},  {read_month_day, "05/03/01", "    -  -  "},
      {read_month_day, "00/10", "    -  -  "},  {read_time, "1:02:03", "01:02:03"},
      {read_time, "12:34:5", "12:34:05"},      {read_time, "12:34:60", "  :  :  "},
      {read_time, "12/34", "  :  :  "},        {read_time, "00:00", "00:00:00"},
      {read_time, "12:34:56:00", "  :  :  "},  {read_time, "12", "  :  :  "},
      {read_date, "96/05-03", "1996-05-03"},  {read_date, "68/02/29", "2068-02-29"},
      {read_month_day, "05:03", "    -  -  "},  {read_time, "12-34", "  :  :  "},
      {read_time, "2a:00", "  :  :  "},        {read_time, "23:59:5 ", "23:59:05"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(c.in), c.out) << c.in;
}

// Blanks may stand in for digits, but the separators and the full length must be there: slashes,
// letters or a missing time part fail.
TEST(DateStampShape, AllowsBlankPartsOnly) {
  EXPECT_TRUE(HasDateStampShape("1996-05-03 09:05:00"));
  EXPECT_TRUE(HasDateStampShape("    -05-03   :  :  "));
  EXPECT_FALSE(HasDateStampShape("1996/05/03 09:05:00"));
  EXPECT_FALSE(HasDateStampShape("abcd-05-03 09:05:00"));
  EXPECT_FALSE(HasDateStampShape("1996-05-03"));
}

}  // namespace
}  // namespace vorn::text
