/*
 * Holds the table of improvements a station can buy and answers, from the station's improvement
 * mask, whether a row may be offered now and whether the station has it.
 */
#include "sim/stations/station_improvement.h"

#include "sim/stations/station.h"
#include "world/state/rate_modifier.h"

// Keep the row order: the index is the bit in a station's mask, and rows 0 to 2 are also looked up
// by station size. Exclusion runs one way: row 0 has mask 6 (bits 1 and 2), so owning either bars
// row 0, while row 2 has mask 0.
const StationImprovement g_StationImprovements[kStationImprovementCount] = {
    {"STATNA", 50000, 1800, 9999, 1, 6},
    {"STATNB", 100000, 1800, 9999, 1, 4},
    {"STATNC", 200000, 1800, 9999, 1, 0},
    {"TELEP", 80000, 1905, 9999, 1, 0},
    {"TELEGR", 40000, 1837, 1910, 1, 8},
    {"RESTS", 50000, 1800, 9999, 1, 64},
    {"RESTL", 100000, 1850, 9999, 1, 0},
    {"SALOO", 16000, 1800, 9999, 1, 0},
    {"POST", 35000, 1840, 9999, 1, 0},
    {"CUSTOM", 25000, 1800, 9999, 1, 0},
    {"SAND", 30000, 1800, 9999, 1, 0},
    {"WATER", 25000, 1800, 9999, 1, 0},
    {"      ", 0, 1800, 9999, 0, 0},
    {"      ", 0, 1800, 9999, 0, 0},
    {"      ", 0, 1800, 9999, 0, 0},
    {"HOTELL", 175000, 1878, 9999, 1, 0},
    {"HOTELS", 65000, 1800, 9999, 1, 32768},
    {"LIQUID", 50000, 1885, 9999, 1, 0},
    {"REFRIG", 50000, 1860, 9999, 1, 0},
    {"GRAIN", 35000, 1873, 9999, 1, 0},
    {"WAREH", 25000, 1800, 9999, 1, 0},
    {"ROUND", 120000, 1800, 9999, 1, 0},
    {"ENGIN", 25000, 9999, 9999, 0, 0},
    {"      ", 0, 1800, 9999, 0, 0},
    {"      ", 0, 1800, 9999, 0, 0},
    {"      ", 0, 1800, 9999, 0, 0},
    {"      ", 0, 1800, 9999, 0, 0},
    {"      ", 0, 1800, 9999, 0, 0},
    {"      ", 0, 1800, 9999, 0, 0},
    {"      ", 0, 1800, 9999, 0, 0},
};

bool StationImprovementOffered(const Station* station, int row) {
  if (!StationImprovementAvailable(row)) return false;
  const uint32_t owned = station->improvements;
  return (owned & ((1u << row) | g_StationImprovements[row].exclusionMask)) == 0;
}

bool StationOwnsImprovement(const Station* station, int row) {
  // The range test comes first because shifting by a negative count, or by 32 or more, is
  // undefined.
  return row >= 0 && row < kStationImprovementCount && (station->improvements & (1u << row)) != 0;
}
