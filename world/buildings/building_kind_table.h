// Where each building kind may stand and how it counts in its city.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct BuildingKindRow {
  uint8_t sound;
  uint8_t flag;
  uint32_t weightPercent;
  uint32_t secondPercent;
  uint16_t sizeWeight;
  int32_t firstYear;
  int8_t featureClassLow, featureClassHigh;
  int8_t slopeClassLow, slopeClassHigh;
  uint8_t allowedTerrain[19];  // per terrain class: 0 refuses the site
};
#pragma pack(pop)
CDV_RECORD_SIZE(BuildingKindRow, 39);
CDV_FIELD_AT(BuildingKindRow, weightPercent, 2);
CDV_FIELD_AT(BuildingKindRow, secondPercent, 6);
CDV_FIELD_AT(BuildingKindRow, sizeWeight, 10);
CDV_FIELD_AT(BuildingKindRow, firstYear, 12);
CDV_FIELD_AT(BuildingKindRow, featureClassLow, 16);
CDV_FIELD_AT(BuildingKindRow, slopeClassLow, 18);
CDV_FIELD_AT(BuildingKindRow, allowedTerrain, 20);

extern BuildingKindRow BuildingKindTable[53];

// Restores the compiled-in rows.
void BuildingKindTableReset();
