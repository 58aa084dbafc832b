/*
 * Checks how dates are written in several languages, using a small language text with just the
 * month names and suffixes needed here. The fixture parses that text before each test and frees it
 * afterwards, while LanguageIndex picks the order and punctuation. FormatDate writes the calendar
 * date of a record; FormatGameDate turns game time into a time of day or a day and month.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "world/state/date_record.h"

namespace {

// Month names (short at 1426.., full at 1441..) and the AM and PM suffixes.
const char kTexts[] =
    "1426 \"Jan\"\n1427 \"Feb\"\n1428 \"Mar\"\n1434 \"Sep\"\n1437 \"Dec\"\n"
    "1441 \"January\"\n1443 \"March\"\n"
    "2840 \"AM\"\n2841 \"PM\"\n";

class FormatDateTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Language = ParseLanguageText(kTexts, static_cast<uint32_t>(std::strlen(kTexts))); }
  // Both the parsed texts and the language index are global, so both are reset.
  void TearDown() override {
    FreeLanguage();
    LanguageIndex = 0;
  }
};

// Fields that are not given stay zero.
DateRecord Date(int year, int month, int day, int hour = 0) {
  DateRecord d = {};
  d.year = static_cast<uint16_t>(year);
  d.month = static_cast<uint8_t>(month);
  d.day = static_cast<uint8_t>(day);
  d.hour = static_cast<uint8_t>(hour);
  return d;
}

TEST_F(FormatDateTest, MonthYearAndFullDateByLanguage) {
  struct Case {
    int kind;
    int language;
    const char* want;
  } cases[] = {
      {1, 0, "Mar 1850"},     {1, 1, "Mar 1850"},       {2, 0, "March 7, 1850"}, {2, 1, "7. March 1850"},
      {2, 2, "7 March 1850"}, {2, 3, "7 March 1850"},   {2, 4, "7 March, 1850"}, {2, 7, "March 7, 1850"},
  };
  for (const Case& c : cases) {
    LanguageIndex = c.language;
    char buf[64];
    FormatDate(buf, sizeof buf, Date(1850, 3, 7), c.kind);
    EXPECT_STREQ(buf, c.want) << "kind " << c.kind << " language " << c.language;
  }
  char buf[16] = "before";
  // An unknown kind leaves the buffer as it was.
  FormatDate(buf, sizeof buf, Date(1850, 3, 7), 3);
  EXPECT_STREQ(buf, "before");
  // Six bytes hold "March" and the terminator; the rest is cut.
  FormatDate(buf, 6, Date(1850, 3, 7), 2);
  EXPECT_STREQ(buf, "March");
}

// A game year of 12 months of 28 days passes as one day, so a month is 120 minutes and 5.6 game
// hours make a minute. March 15, 6:00 is 2 * 120 minutes plus 342 / 5.6 = 61, which is 301 minutes
// or 5:01.
TEST_F(FormatDateTest, GameDateTimeOfDay) {
  struct Case {
    int month, day, hour;
    const char* english;
    const char* german;
  } cases[] = {
      {1, 1, 0, "12:00 AM", "0:00 "},
      {6, 28, 23, "11:59 AM", "11:59 "},
      {7, 1, 0, "12:00 PM", "12:00 "},
      {12, 28, 23, "11:59 PM", "23:59 "},
      {3, 15, 6, "5:01 AM", "5:01 "},  // 240 + 342 / 5.6
  };
  for (const Case& c : cases) {
    char buf[32];
    LanguageIndex = 0;
    FormatGameDate(buf, sizeof buf, 1850, 1, 1, Date(1850, c.month, c.day, c.hour), 4, 0);
    EXPECT_STREQ(buf, c.english) << c.month << "/" << c.day << " " << c.hour;
    LanguageIndex = 1;
    FormatGameDate(buf, sizeof buf, 1850, 1, 1, Date(1850, c.month, c.day, c.hour), 4, 0);
    EXPECT_STREQ(buf, c.german) << c.month << "/" << c.day << " " << c.hour;
  }
}

// Each game year moves the calendar by one day, counted from startDay plus the offset in a year of
// 365 days. From 1850 to 2214 is 364 days, so day 1 becomes day 365, December 31. For the year
// 1000 the day is 1 - 850 = -849; adding three years gives 246, September 3.
TEST_F(FormatDateTest, GameDateDayAndMonth) {
  struct Case {
    int startYear, startDay, year, offset, language;
    const char* want;
  } cases[] = {
      {1850, 1, 1850, 0, 0, "Jan 1"},   {1850, 1, 1850, 0, 1, "1. Jan"},  {1850, 1, 1850, 0, 3, "1 Jan"},
      {1850, 1, 1850, 59, 0, "Mar 1"},  {1850, 1, 1851, 30, 0, "Feb 1"},  {1850, 1, 2214, 0, 0, "Dec 31"},
      {1850, 1, 2215, 0, 0, "Jan 1"},   {1850, 40, 1850, 0, 9, "Feb 9"},
      // Before the start: back into the previous calendar year, no day 0 or below.
      {1850, 1, 1849, 0, 0, "Dec 31"},  {1850, 1, 1850, -3, 0, "Dec 29"}, {1850, 1, 1000, 0, 0, "Sep 3"},
  };
  for (const Case& c : cases) {
    LanguageIndex = c.language;
    char buf[32];
    // The record's month, day and hour must not affect this kind; only its year counts.
    FormatGameDate(buf, sizeof buf, c.startYear, 5, c.startDay, Date(c.year, 4, 2, 3), 3, c.offset);
    EXPECT_STREQ(buf, c.want) << c.year << " from " << c.startYear << " offset " << c.offset;
  }
  char buf[16] = "before";
  FormatGameDate(buf, sizeof buf, 1850, 1, 1, Date(1850, 1, 1), 5, 0);
  EXPECT_STREQ(buf, "before");
}

}  // namespace
