/*
 * Keeps a user count per vehicle row; a unit changing type must release under the old type before
 * acquiring under the new one, or the counts drift.
 */
#include "sim/trains/train_unit_images.h"

#include <cstdio>

#include "platform/core/resource_cache.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "world/state/game_data_access.h"

void TrainUnitAcquireImages(TrainUnit* unit) {
  const int row = ClampVehicleType(unit->vehicle_type);
  VehicleType& v = g_VehicleTypes[row];
  if (v.imageUsers == 0) {
    for (int k = 0; k < 4; ++k) {
      // A rotation skipped here is not retried for later holders while the count stays above 0.
      if (!RotationImagesInUse(k) || g_VehicleTypeImageSets[row][k]) continue;
      char name[32];
      std::snprintf(name, sizeof name, "cr%d%s.imb", k + 1, v.prefix);
      g_VehicleTypeImageSets[row][k] = ResLoadImage(name);
    }
  }
  v.imageUsers = v.imageUsers + 1;
}

void TrainUnitReleaseImages(TrainUnit* unit) {
  const int row = ClampVehicleType(unit->vehicle_type);
  VehicleType& v = g_VehicleTypes[row];
  if (v.imageUsers == 0) return;
  v.imageUsers = v.imageUsers - 1;
  if (v.imageUsers != 0) return;
  for (int k = 0; k < 4; ++k) {
    if (g_VehicleTypeImageSets[row][k]) ResRelease(g_VehicleTypeImageSets[row][k]);
    // A pointer left behind would make the next first holder skip the load.
    g_VehicleTypeImageSets[row][k] = nullptr;
  }
}
