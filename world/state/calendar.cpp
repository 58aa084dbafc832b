/*
 * Converts between calendar dates and a signed count of minutes. Minute counts are added and
 * subtracted in uint32_t, where wrapping is defined, and AsSigned turns the result back.
 * DateAddMinutes and DateDiffMinutes both go through this count, so nothing has to carry between
 * days, months and years by hand.
 */
#include "world/state/calendar.h"

namespace {
// Two's complement reinterpretation, well defined for every value.
int32_t AsSigned(uint32_t v) {
  // For 0xFFFFFFFF the complement is 0 and the result -1; 0x80000000 gives the lowest int32_t.
  return v <= 0x7FFFFFFFu ? static_cast<int32_t>(v) : -static_cast<int32_t>(~v) - 1;
}
}  // namespace

uint32_t YearsToMinutes(int32_t n) { return static_cast<uint32_t>(n) * kMinutesPerYear; }
uint32_t MonthsToMinutes(int32_t n) { return static_cast<uint32_t>(n) * kMinutesPerMonth; }
uint32_t DaysToMinutes(int32_t n) { return static_cast<uint32_t>(n) * kMinutesPerDay; }
uint32_t HoursToMinutes(int32_t n) { return static_cast<uint32_t>(n) * kMinutesPerHour; }

uint32_t DateToMinutes(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
  // Month and day count from 1: year 1, month 2, day 3, 04:05 gives 483840 + 40320 + 2880 + 240 +
  // 5 = 527285.
  return YearsToMinutes(year) + MonthsToMinutes(month - 1) + DaysToMinutes(day - 1) + HoursToMinutes(hour) +
         static_cast<uint32_t>(minute);
}

int32_t DateRecordToMinutes(const DateRecord& date) {
  return AsSigned(DateToMinutes(date.year, date.month, date.day, date.hour, date.minute));
}

void SetDateRecord(DateRecord* out, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
  out->year = static_cast<uint16_t>(year);
  out->month = static_cast<uint8_t>(month);
  out->day = static_cast<uint8_t>(day);
  out->hour = static_cast<uint8_t>(hour);
  out->minute = static_cast<uint8_t>(minute);
}

void MinutesToDate(DateRecord* out, int32_t minutes) {
  // The year keeps its low 16 bits and the rest is measured from that year,
  // wrapping in 32 bits like the clock; the later steps cannot overflow.
  uint16_t year = static_cast<uint16_t>(minutes / static_cast<int32_t>(kMinutesPerYear));
  int64_t r = AsSigned(static_cast<uint32_t>(minutes) - year * kMinutesPerYear);
  // Each step takes out the larger unit: 43445 left after the year gives month 2, then 3125 gives
  // day 3, then 245 gives 04:05.
  int64_t month = r / kMinutesPerMonth + 1;
  r -= (month - 1) * kMinutesPerMonth;
  int64_t day = r / kMinutesPerDay + 1;
  r -= (day - 1) * kMinutesPerDay;
  int64_t hour = r / kMinutesPerHour;
  int64_t minute = r - hour * kMinutesPerHour;
  out->year = year;
  out->month = static_cast<uint8_t>(month);
  out->day = static_cast<uint8_t>(day);
  out->hour = static_cast<uint8_t>(hour);
  out->minute = static_cast<uint8_t>(minute);
}

void DateAddMinutes(DateRecord* out, const DateRecord& date, int32_t n) {
  uint32_t m = static_cast<uint32_t>(DateRecordToMinutes(date)) + static_cast<uint32_t>(n);
  MinutesToDate(out, AsSigned(m));
}

int32_t DateDiffMinutes(const DateRecord& a, const DateRecord& b) {
  // Positive when a is later, and right across the wrap while the gap fits in int32_t.
  return AsSigned(static_cast<uint32_t>(DateRecordToMinutes(a)) - static_cast<uint32_t>(DateRecordToMinutes(b)));
}
