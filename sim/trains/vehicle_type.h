// Vehicle types: the built-in table of the 175 pictures of single vehicles
// (locomotive bodies, tenders and cars) that train units point at.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/byteorder.h"
#include "sim/trains/train_unit.h"
#include "world/state/object_pools.h"

constexpr int kVehicleTypeCount = 175;

enum VehicleKind : uint8_t { kVehicleBody = 0, kVehicleTender = 1, kVehicleCar = 2 };

#pragma pack(push, 1)
struct VehicleType {
  char prefix[6];  // image set name stem
  uint16_t length;
  uint32_t imageSets[4];  // unused: the loaded sets are kept in g_VehicleTypeImageSets
  uint16_t emptyWeight;
  uint16_t loadedWeight;
  uint16_t firstYear;  // bodies and tenders: copied from their model at start-up
  uint16_t lastYear;
  uint16_t thirdYear;
  uint32_t imageUsers;  // run time
  int8_t centreOffset;
  int16_t listPicture;  // -1 for tenders
  uint8_t halfFrames;
  uint8_t fixedOne;
  uint8_t smoke;
  int8_t chimneyOffset;
  uint8_t smokeHeight;
  uint8_t kind;        // VehicleKind
  int8_t engineModel;  // -1 for cars
  int8_t cargo;        // 127 for bodies and tenders
  uint8_t tail[8];
};
#pragma pack(pop)
CDV_RECORD_SIZE(VehicleType, 57);
CDV_FIELD_AT(VehicleType, length, 6);
CDV_FIELD_AT(VehicleType, imageSets, 8);
CDV_FIELD_AT(VehicleType, emptyWeight, 24);
CDV_FIELD_AT(VehicleType, loadedWeight, 26);
CDV_FIELD_AT(VehicleType, firstYear, 28);
CDV_FIELD_AT(VehicleType, lastYear, 30);
CDV_FIELD_AT(VehicleType, thirdYear, 32);
CDV_FIELD_AT(VehicleType, imageUsers, 34);
CDV_FIELD_AT(VehicleType, centreOffset, 38);
CDV_FIELD_AT(VehicleType, listPicture, 39);
CDV_FIELD_AT(VehicleType, halfFrames, 41);
CDV_FIELD_AT(VehicleType, fixedOne, 42);
CDV_FIELD_AT(VehicleType, smoke, 43);
CDV_FIELD_AT(VehicleType, chimneyOffset, 44);
CDV_FIELD_AT(VehicleType, smokeHeight, 45);
CDV_FIELD_AT(VehicleType, kind, 46);
CDV_FIELD_AT(VehicleType, engineModel, 47);
CDV_FIELD_AT(VehicleType, cargo, 48);
CDV_FIELD_AT(VehicleType, tail, 49);

extern VehicleType g_VehicleTypes[kVehicleTypeCount];

struct ImageList;
// The loaded image set of each row per view rotation, or null; kept beside
// the table because a handle does not fit the row's 32-bit slots.
extern ImageList* g_VehicleTypeImageSets[kVehicleTypeCount][4];

// Restores the compiled-in rows.
void VehicleTypesReset();
// Row numbers from files and peers are clamped to the table before use.
// Inline: every unit step looks up its row.
// The image-set file of a row in rotation r (0..3): "cr", the rotation number
// 1..4 and the row's prefix ("cr2loco1.imb").
void VehicleImageFileName(char* out, size_t size, int row, int rotation);

inline int ClampVehicleType(int row) {
  if (row < 0) return 0;
  return row < kVehicleTypeCount ? row : kVehicleTypeCount - 1;
}

// The list picture of a row: its frame in the small side views that the train
// rows and cargo stacks share, one picture per vehicle; -1 for a tender or no row.
inline int VehicleListPicture(int row) { return row < 0 ? -1 : g_VehicleTypes[ClampVehicleType(row)].listPicture; }

// A car weighs loaded while it holds a cargo lot, or always under the
// fixed-consist map option.
uint16_t TrainUnitWeight(const TrainUnit* unit);
// The same with the option read once by a caller weighing several units.
inline uint16_t TrainUnitWeightUnder(const TrainUnit* unit, bool fixedConsist) {
  const VehicleType& v = g_VehicleTypes[ClampVehicleType(unit->vehicle_type)];
  return unit->cargo_lot != 0 || fixedConsist ? v.loadedWeight : v.emptyWeight;
}
// The engine model of a unit (-1 for a car).
inline int32_t TrainUnitEngineModel(const TrainUnit* unit) {
  return g_VehicleTypes[ClampVehicleType(unit->vehicle_type)].engineModel;
}
// The engine model of the train's lead unit (-1 when it is a car). A train
// whose lead unit is gone (a damaged file) has no model. Inline: every train
// step asks for it.
inline int32_t TrainGetEngineModel(const Train* train) {
  if (!TrainUnitIsLive(train->lead_unit)) return -1;
  return TrainUnitEngineModel(GetTrainUnit(train->lead_unit));
}

// The start-up derivation shared by both tables: resets both, links each
// model to its body and tender rows, copies the model's years into them and
// sums the model's engine weight.
void VehicleTablesInit();
