// The weighted grade under a train's lead units, gathered unit by unit.
#pragma once
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "world/map/grades.h"
#include "world/map/map_grid.h"

// Grade of the unit's piece between its entry and exit; 0 off the map (for
// a caller that has looked up the unit's cell already, onMap says whether
// there was one).
inline double TrainUnitGrade(const TrainUnit* unit, bool onMap) {
  if (!onMap) return 0.0;
  return TrackGradeBetweenExits(MapVertexIndex(unit->x, unit->y), unit->entry_side & 7, unit->exit_side & 7);
}
inline double TrainUnitGrade(const TrainUnit* unit) {
  return TrainUnitGrade(unit, MapCellOnMap(unit->x, unit->y) != nullptr);
}

// The sums behind a train's average grade. Units are added in the train's
// order, lead first, so a walk over the units for another purpose can gather
// them on its way with the same additions in the same order. Inline: the
// target speed gathers it every train step.
struct TrainGradeSum {
  double sum = 0.0;
  double weight = 0.0;
  // A placed unit among the first two.
  void Add(const TrainUnit* unit, bool fixedConsist) {
    AddOnMap(unit, fixedConsist, MapCellOnMap(unit->x, unit->y) != nullptr);
  }
  void AddOnMap(const TrainUnit* unit, bool fixedConsist, bool onMap) {
    AddWeighing(unit, onMap, TrainUnitWeightUnder(unit, fixedConsist));
  }
  // The same for a caller that has read the unit's weight already.
  void AddWeighing(const TrainUnit* unit, bool onMap, double w) {
    sum += TrainUnitGrade(unit, onMap) * w;
    weight += w;
  }
  double Average() const { return weight > 0.0 ? sum / weight : 0.0; }
};
