// Locomotive models: the built-in table of the 66 models a company can buy.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kEngineModelCount = 66;

#pragma pack(push, 1)
struct EngineModel {
  uint8_t enabled;  // 0 removes the model from every game
  uint16_t firstYear;
  uint16_t lastYear;  // 9999: never withdrawn
  uint8_t presets[3];
  int32_t reliabilityClass;
  int32_t price;
  int32_t maintenance;
  int32_t topSpeed;
  int32_t power;
  int32_t accelerationTime;  // game days
  int32_t freeLoad;
  int32_t fuelRate;
  uint8_t engineClass;  // 0 steam, 1 diesel, 2 electric
  uint8_t runningSound;
  uint8_t arrivalSound;
  uint8_t hasTender;           // derived
  uint8_t engineVehicleType;   // derived
  uint8_t tenderVehicleType;   // derived
  uint32_t engineWeight;       // derived
  int32_t smokeStyle;          // low byte only
  int32_t smokeInterval;       // game minutes
};
#pragma pack(pop)
CDV_RECORD_SIZE(EngineModel, 58);
CDV_FIELD_AT(EngineModel, firstYear, 1);
CDV_FIELD_AT(EngineModel, lastYear, 3);
CDV_FIELD_AT(EngineModel, presets, 5);
CDV_FIELD_AT(EngineModel, reliabilityClass, 8);
CDV_FIELD_AT(EngineModel, price, 12);
CDV_FIELD_AT(EngineModel, maintenance, 16);
CDV_FIELD_AT(EngineModel, topSpeed, 20);
CDV_FIELD_AT(EngineModel, power, 24);
CDV_FIELD_AT(EngineModel, accelerationTime, 28);
CDV_FIELD_AT(EngineModel, freeLoad, 32);
CDV_FIELD_AT(EngineModel, fuelRate, 36);
CDV_FIELD_AT(EngineModel, engineClass, 40);
CDV_FIELD_AT(EngineModel, runningSound, 41);
CDV_FIELD_AT(EngineModel, arrivalSound, 42);
CDV_FIELD_AT(EngineModel, hasTender, 43);
CDV_FIELD_AT(EngineModel, engineVehicleType, 44);
CDV_FIELD_AT(EngineModel, tenderVehicleType, 45);
CDV_FIELD_AT(EngineModel, engineWeight, 46);
CDV_FIELD_AT(EngineModel, smokeStyle, 50);
CDV_FIELD_AT(EngineModel, smokeInterval, 54);

extern EngineModel g_EngineModels[kEngineModelCount];
// Language text of each model's name.
extern const int32_t EngineModelNameTexts[kEngineModelCount];

// Restores the compiled-in rows (derived columns 0).
void EngineModelsReset();
