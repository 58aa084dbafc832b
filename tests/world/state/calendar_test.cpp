/*
 * Checks conversion between date records and a running count of minutes, on a calendar where every
 * month has 28 days and a year is 12 * 28 * 1440 = 483840 minutes. Adding minutes goes from record
 * to count and back, which normalises the date, and differences are taken between counts.
 */
#include "world/state/calendar.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
// Plain int copy of a record, so a failed comparison prints the byte-sized fields as numbers, not
// characters.
struct Date {
  int year, month, day, hour, minute;
};
Date Of(const DateRecord& d) { return {d.year, d.month, d.day, d.hour, d.minute}; }
bool operator==(const Date& a, const Date& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}
std::ostream& operator<<(std::ostream& os, const Date& d) {
  return os << d.year << "-" << d.month << "-" << d.day << " " << d.hour << ":" << d.minute;
}
}  // namespace

TEST(Calendar, GameStartMinute) {
  // 1830 * 483840; month and day count from 1, so 1 January adds nothing.
  EXPECT_EQ(DateToMinutes(1830, 1, 1, 0, 0), 885427200u);
  DateRecord d;
  SetDateRecord(&d, 1830, 1, 1, 0, 0);
  EXPECT_EQ(DateRecordToMinutes(d), 885427200);
  MinutesToDate(&d, 885427200);
  EXPECT_EQ(Of(d), (Date{1830, 1, 1, 0, 0}));
  MinutesToDate(&d, 0);
  EXPECT_EQ(Of(d), (Date{0, 1, 1, 0, 0}));
}

TEST(Calendar, RolloversOfDayMonthAndYear) {
  struct Case {
    Date from;
    int add;
    Date want;
  } cases[] = {
      {{1865, 12, 28, 23, 59}, 1, {1866, 1, 1, 0, 0}},
      {{1865, 3, 28, 23, 59}, 1, {1865, 4, 1, 0, 0}},
      {{1865, 3, 6, 23, 59}, 1, {1865, 3, 7, 0, 0}},
      {{1865, 3, 6, 10, 59}, 1, {1865, 3, 6, 11, 0}},
      {{1866, 1, 1, 0, 0}, -1, {1865, 12, 28, 23, 59}},
      {{1830, 1, 1, 0, 0}, 483840, {1831, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    DateRecord from, out;
    SetDateRecord(&from, c.from.year, c.from.month, c.from.day, c.from.hour, c.from.minute);
    // Kept to show that the addition writes only to its output record.
    DateRecord before = from;
    DateAddMinutes(&out, from, c.add);
    EXPECT_EQ(Of(out), c.want) << Of(from) << " + " << c.add;
    EXPECT_EQ(Of(from), Of(before));
  }
}

TEST(Calendar, NoDayBeyondTwentyEight) {
  DateRecord d;
  for (int32_t m = DateToMinutes(1900, 1, 1, 0, 0); m < static_cast<int32_t>(DateToMinutes(1901, 1, 1, 0, 0));
       m += 1440) {
    MinutesToDate(&d, m);
    ASSERT_GE(d.day, 1);
    ASSERT_LE(d.day, 28);
    ASSERT_GE(d.month, 1);
    ASSERT_LE(d.month, 12);
  }
}

TEST(Calendar, Differences) {
  DateRecord a, b;
  SetDateRecord(&a, 1900, 5, 9, 23, 59);
  SetDateRecord(&b, 1900, 5, 9, 0, 0);
  // The sign follows first minus second: 23 * 60 + 59 = 1439.
  EXPECT_EQ(DateDiffMinutes(a, b), 1439);
  EXPECT_EQ(DateDiffMinutes(b, a), -1439);
  SetDateRecord(&a, 1901, 1, 1, 0, 0);
  SetDateRecord(&b, 1900, 1, 1, 0, 0);
  EXPECT_EQ(DateDiffMinutes(a, b), 483840);
}

TEST(Calendar, UnnormalisedFieldsAddTheirWeight) {
  DateRecord d, out;
  // Day 0 counts as one day before 1 February, which is 28 January, and 75 minutes carry into
  // 1:15.
  SetDateRecord(&d, 1850, 2, 0, 0, 75);
  EXPECT_EQ(DateRecordToMinutes(d), static_cast<int32_t>(DateToMinutes(1850, 2, 1, 0, 0)) - 1440 + 75);
  DateAddMinutes(&out, d, 0);
  EXPECT_EQ(Of(out), (Date{1850, 1, 28, 1, 15}));
}

TEST(Calendar, WrapsInsteadOfOverflowing) {
  // The largest year that converts both ways, and values past it, stay defined.
  EXPECT_EQ(YearsToMinutes(4438), 4438u * 483840u);
  DateRecord d, out;
  // Year 4438 starts 201727 minutes below INT_MAX, so its last minute no longer fits a signed
  // 32-bit count.
  SetDateRecord(&d, 4438, 12, 28, 23, 59);
  DateAddMinutes(&out, d, INT_MAX);
  MinutesToDate(&out, INT_MIN);
  MinutesToDate(&out, INT_MAX);
  EXPECT_EQ(out.year, 4438);
  // Before year 0 the year keeps its low 16 bits and the remainder wraps in
  // 32 bits, as on the clock.
  MinutesToDate(&out, -483841);
  // Year -1 is stored as 65535. Taking 65535 years from -483841 wraps to -1644167169, and dividing
  // by 40320 gives -40777; plus 1, its low byte is 184. The smaller fields follow the same way:
  // day -25 is 231, hour -18 is 238 and minute -9 is 247.
  EXPECT_EQ(Of(out), (Date{65535, 184, 231, 238, 247}));
  // The largest value each field can store, put through conversion and differences in both
  // directions.
  SetDateRecord(&d, 65535, 255, 255, 255, 255);
  (void)DateRecordToMinutes(d);
  SetDateRecord(&out, 0, 1, 1, 0, 0);
  (void)DateDiffMinutes(d, out);
  (void)DateDiffMinutes(out, d);
}
