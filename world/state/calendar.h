// The game calendar: 60-minute hours, 1440-minute days, 28-day months and
// 12-month years, counted as minutes from year 0, month 1, day 1, 00:00.
// All arithmetic wraps in 32 bits like the game clock instead of overflowing.
#pragma once
#include <cstdint>

#include "world/state/date_record.h"

constexpr uint32_t kMinutesPerHour = 60;
constexpr uint32_t kMinutesPerDay = 1440;
constexpr uint32_t kMinutesPerMonth = 40320;
constexpr uint32_t kMinutesPerYear = 483840;
constexpr uint32_t kDaysPerWeek = 7;
constexpr uint32_t kDaysPerMonth = 28;
constexpr uint32_t kMonthsPerYear = 12;

uint32_t YearsToMinutes(int32_t n);
uint32_t MonthsToMinutes(int32_t n);
uint32_t DaysToMinutes(int32_t n);
uint32_t HoursToMinutes(int32_t n);
uint32_t DateToMinutes(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute);
int32_t DateRecordToMinutes(const DateRecord& date);
void SetDateRecord(DateRecord* out, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute);
void MinutesToDate(DateRecord* out, int32_t minutes);
void DateAddMinutes(DateRecord* out, const DateRecord& date, int32_t n);
int32_t DateDiffMinutes(const DateRecord& a, const DateRecord& b);
