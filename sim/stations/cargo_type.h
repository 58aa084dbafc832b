// Cargo kinds: the built-in table of the 46 kinds a car can be built for.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kCargoTypeCount = 46;
constexpr int kCargoCounted = 44;  // kinds 0..43 are counted by stations, lots and production
constexpr uint8_t kCargoNone = 127;

#pragma pack(push, 1)
struct CargoType {
  uint8_t groupFlag;         // 1 for the interchangeable freight kinds 36..42
  uint32_t baseValue;        // dollars per delivered lot; scaled by 1.4 at start-up
  uint32_t lifetimeDays;
  uint32_t lifetimeMinutes;  // filled at start-up for kinds 0..43
  float distanceWeight;
  uint32_t firstYear;
  int16_t townDemandUntilSmall;  // stations with 4..7 house units
  int16_t townDemandUntilLarge;  // stations with 8 or more house units
  float townDemandPerHouse;
  uint32_t waitingImprovement;   // StationImprovement row, 0 for none
};
#pragma pack(pop)
CDV_RECORD_SIZE(CargoType, 33);
CDV_FIELD_AT(CargoType, baseValue, 1);
CDV_FIELD_AT(CargoType, lifetimeDays, 5);
CDV_FIELD_AT(CargoType, lifetimeMinutes, 9);
CDV_FIELD_AT(CargoType, distanceWeight, 13);
CDV_FIELD_AT(CargoType, firstYear, 17);
CDV_FIELD_AT(CargoType, townDemandUntilSmall, 21);
CDV_FIELD_AT(CargoType, townDemandUntilLarge, 23);
CDV_FIELD_AT(CargoType, townDemandPerHouse, 25);
CDV_FIELD_AT(CargoType, waitingImprovement, 29);

extern CargoType g_CargoTypes[kCargoTypeCount];
// The two lists of name texts, indexed by kind; the screens pick the list.
extern const int32_t g_CargoNameTexts[kCargoTypeCount];
extern const int32_t g_CargoNameTextsAlt[kCargoTypeCount];

// Restores the compiled-in rows (before the start-up adjustment).
void CargoTypesReset();
// The start-up adjustment: values times 1.4, lifetimes of kinds 0..43 in minutes.
void CargoTypesInit();
