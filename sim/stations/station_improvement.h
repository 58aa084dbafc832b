// Station improvements: the built-in table of the 30 things a company can buy
// for a station. Row i is bit i of a station's improvement mask.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kStationImprovementCount = 30;

#pragma pack(push, 1)
struct StationImprovement {
  char code[7];  // upper-case, NUL-padded; also names the picture "bm%s.imb"
  uint32_t cost;
  uint32_t firstYear;  // offered from the ninth month of this year
  uint32_t lastYear;
  uint32_t present;    // 0 for an empty row
  uint32_t exclusionMask;
};
#pragma pack(pop)
CDV_RECORD_SIZE(StationImprovement, 27);
CDV_FIELD_AT(StationImprovement, cost, 7);
CDV_FIELD_AT(StationImprovement, firstYear, 11);
CDV_FIELD_AT(StationImprovement, lastYear, 15);
CDV_FIELD_AT(StationImprovement, present, 19);
CDV_FIELD_AT(StationImprovement, exclusionMask, 23);

extern const StationImprovement g_StationImprovements[kStationImprovementCount];

struct Station;

// Whether the station screens offer row n for the station now: the row is
// available in the current date and the station has neither its bit nor any
// bit of its exclusion mask (so a station is never offered a smaller size).
bool StationImprovementOffered(const Station* station, int row);

// Rows the simulation reads by name.
enum StationImprovementRow : int {
  kImprovementTelephone = 3,   // "TELEP"
  kImprovementTelegraph = 4,   // "TELEGR"
  kImprovementRestaurantS = 5, // "RESTS"
  kImprovementRestaurantL = 6, // "RESTL"
  kImprovementSaloon = 7,      // "SALOO"
  kImprovementCustoms = 9,     // "CUSTOM"
  kImprovementHotelL = 15,     // "HOTELL"
  kImprovementHotelS = 16,     // "HOTELS"
};

// Whether the station owns row n; rows outside the table are never owned.
bool StationOwnsImprovement(const Station* station, int row);
