// A train's own money statistics beside its company's accounts: revenue words
// of this year, the three years before and its whole life; monthly running
// costs and the yearly shift.
#pragma once
#include <cstdint>

struct Train;

// Revenue kinds: 0 the train's words only; 1 maintenance, 2 per-car cost,
// 3 fuel (negative); 101, 102, 103 the passenger, mail and freight shares of
// a delivery.
enum TrainRevenueKind : int {
  kTrainRevenuePlain = 0,
  kTrainRevenueMaintenance = 1,
  kTrainRevenueCars = 2,
  kTrainRevenueFuel = 3,
  kTrainRevenuePassengers = 101,
  kTrainRevenueMail = 102,
  kTrainRevenueFreight = 103,
};

// Adds the amount to the kind's word of this year and of the whole life, to
// the running costs since the last delivery for kinds 1..3, and to the
// owner's matching income category (none for kind 0). Other kinds are ignored.
void TrainPostRevenue(Train* train, int kind, int32_t amount);
// One word (0..3) of a period: the current year, 9001 for the whole life, or
// one of the three years before; 0 for any other year or word.
int32_t TrainRevenueItem(const Train* train, int32_t year, int word);
// The four words of the period summed.
int32_t TrainRevenueTotal(const Train* train, int32_t year);
int32_t TrainRevenueThisYear(const Train* train);
int32_t TrainLifetimeRevenue(const Train* train);
// The month's fuel, maintenance and per-car costs, by the engine's age, the
// map's cost levels and the owner's rate modifiers.
void TrainMonthlyUpkeep(Train* train);
// This year's words become last year's; the oldest year is dropped.
void TrainShiftRevenueYears(Train* train);
